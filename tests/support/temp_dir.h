// Test helpers: a temporary folder that is removed afterwards, and an
// environment variable set for the lifetime of a scope.
#pragma once

#include <optional>
#include <string>

namespace kesta::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A temporary data folder set as KESTA40_HOME for the scope.
class TempHome {
public:
    TempHome() : env_("KESTA40_HOME", dir_.path()) {}
    const std::string& path() const { return dir_.path(); }
    std::string File(const std::string& name) const { return dir_.File(name); }

private:
    TempDir dir_;
    ScopedEnv env_;
};

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& content);

}  // namespace kesta::test
