// A runtime library the programs use only for some commands (mail, printing
// to a queue): loaded by its name when first needed, its functions resolved
// into a table of the caller's, once per name for the life of the process.
// A library is never unloaded, so a table handed out stays valid while a
// worker may still be in it as the program ends.
#pragma once

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace kesta {

// One library being opened and its functions resolved.
class LibraryLoad {
public:
    // Opens it local to us: its symbols serve the caller's table alone.
    explicit LibraryLoad(const std::string& soname);
    // A load that was not kept closes the library again.
    ~LibraryLoad();
    LibraryLoad(const LibraryLoad&) = delete;
    LibraryLoad& operator=(const LibraryLoad&) = delete;

    bool Opened() const { return handle_ != nullptr; }
    // Why it did not open, as the dynamic loader says.
    const std::string& OpenError() const { return openError_; }

    // Resolves one function; one it lacks is noted in Missing.
    template <typename Function>
    void Resolve(Function& into, const char* symbol)
    {
        into = handle_ ? reinterpret_cast<Function>(::dlsym(handle_, symbol)) : nullptr;
        if (!into) missing_ += (missing_.empty() ? "" : ", ") + std::string(symbol);
    }
    // Every function it lacks, in the order asked, ", " between them; "" when
    // it has them all.
    const std::string& Missing() const { return missing_; }

    void* Handle() const { return handle_; }
    // The library stays loaded to the end of the process.
    void Keep() { kept_ = true; }

private:
    void* handle_ = nullptr;
    std::string openError_;
    std::string missing_;
    bool kept_ = false;
};

// What a library's table is filled with, and what a person is told when it
// cannot be: in words a person can act on, naming the library.
template <typename Table>
struct LibraryTable {
    // Resolves each function of the table (the handle is at load.Handle()).
    void (*resolve)(LibraryLoad& load, Table& table);
    // The library did not open (`why`, as the loader says), or it lacks the
    // functions named in `missing`.
    std::string (*notLoaded)(const std::string& name, const std::string& why);
    std::string (*lacks)(const std::string& name, const std::string& missing);
    // What the library wants done once before its first use (may be null):
    // false, with the reason in `problem`, when it could not be.
    bool (*setUp)(const std::string& name, Table& table, std::string& problem) = nullptr;
};

// Opens the library and fills the table; false with the reason in `problem`,
// and in *opened whether the library opened at all (one that did then lacks
// a function or failed its set-up). A library that opened whole stays loaded.
template <typename Table>
bool LoadLibraryTable(const std::string& name, const LibraryTable<Table>& kind, Table& table, std::string& problem,
                      bool* opened = nullptr)
{
    LibraryLoad load(name);
    if (opened) *opened = load.Opened();
    if (!load.Opened()) {
        problem = kind.notLoaded(name, load.OpenError());
        return false;
    }
    kind.resolve(load, table);
    if (!load.Missing().empty()) {
        problem = kind.lacks(name, load.Missing());
        return false;
    }
    // Left loaded even when its set-up fails: a failed set-up may have
    // started something of its own.
    load.Keep();
    return !kind.setUp || kind.setUp(name, table, problem);
}

// A table of a library's functions, loaded once per library name, on the
// first Get, from any thread; a library that failed is not tried again.
template <typename Table>
class OptionalLibrary {
public:
    OptionalLibrary(std::string name, LibraryTable<Table> kind) : kind_(kind), name_(std::move(name)) {}

    // The table, or null with the reason in `problem`, and in *opened
    // whether the library opened at all (see LoadLibraryTable).
    Table* Get(std::string& problem, bool* opened = nullptr)
    {
        Entry* entry = nullptr;
        std::string name;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            name = name_;
            auto& slot = entries_[name];
            if (!slot) slot = std::make_unique<Entry>();
            entry = slot.get();
        }
        std::call_once(entry->once, [&] {
            entry->table.emplace();
            if (!LoadLibraryTable(name, kind_, *entry->table, entry->problem, &entry->opened)) entry->table.reset();
        });
        if (opened) *opened = entry->opened;
        if (!entry->table) {
            problem = entry->problem;
            return nullptr;
        }
        return &*entry->table;
    }

    // The name Get loads from now on (tests: what a person is told when the
    // library is missing).
    void UseName(std::string name)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        name_ = std::move(name);
    }

private:
    struct Entry {
        std::once_flag once;
        std::optional<Table> table;
        std::string problem;
        bool opened = false;
    };
    LibraryTable<Table> kind_;
    std::mutex mutex_;
    std::string name_;
    // One entry per name, never removed.
    std::map<std::string, std::unique_ptr<Entry>> entries_;
};

}  // namespace kesta
