// The settings store: what the program keeps "in the registry".
//
// A text file, Kesta40.registry in the data folder, written in a .reg-like
// form:
//
//   [HKEY_LOCAL_MACHINE\Software\Morvane Software\Kesta for Windows rev 4.0\Settings]
//   "Version"="4.0.10"
//
// Keys sit below three roots; key and value names are matched without regard
// to case and keep the case they were created with; every value is a string.
// A missing key or value reads as empty, a write creates every missing key on
// its path. Both programs use the same file, so every call reads it afresh,
// and every change is made under an exclusive lock and replaces the file
// atomically: a change never loses another process's change, and a reader
// never sees half a file.
//
// No call reports a failure to its caller: writes and deletions that cannot
// be made leave the store as it was; reads give "", enumerations the
// sentinel, lists a count of 0.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/working_state.h"

namespace kesta {

using RegRoot = std::uint32_t;
inline constexpr RegRoot HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr RegRoot HKEY_CURRENT_USER = 0x80000001u;
inline constexpr RegRoot HKEY_LOCAL_MACHINE = 0x80000002u;

// Returned by the enumerations past the last item and on any failure.
inline constexpr const char* NOT_FOUND_SENTINEL = "!!!NOT!FOUND!!!";

inline constexpr int REG_NONE = 0;
inline constexpr int REG_SZ = 1;

inline constexpr const char* REGISTRY_FILE_NAME = "Kesta40.registry";

// One enumerated value: type code, name, data text.
struct RegValueItem {
    int type = REG_NONE;
    std::string name;
    std::string data = NOT_FOUND_SENTINEL;
};

// The store in one file. Cheap to make: it holds only the file's path.
class RegistryStore {
public:
    explicit RegistryStore(std::string file);

    const std::string& File() const { return file_; }

    // Creates root\path (every missing key on the way) and sets the value.
    // True when the store was changed.
    bool WriteString(RegRoot root, const std::string& path, const std::string& name, const std::string& text) const;
    // The value's text; "" for a missing key or value.
    std::string ReadString(RegRoot root, const std::string& path, const std::string& name) const;

    // Removes everything below root\path, keeping the key itself.
    bool DeleteTree(RegRoot root, const std::string& path) const;
    // Removes the key with its values. A key that still has subkeys is refused,
    // as callers empty it with DeleteTree first.
    bool DeleteKey(RegRoot root, const std::string& path) const;
    bool DeleteValue(RegRoot root, const std::string& path, const std::string& name) const;

    // The value at a 0-based index in the key's order (order of creation);
    // past the end or for a missing key the data is the sentinel.
    RegValueItem EnumValueAt(RegRoot root, const std::string& path, long index) const;
    // The subkey at a 0-based index, subkeys ordered by name without regard to
    // case; the sentinel past the end or for a missing key.
    std::string EnumKeyAt(RegRoot root, const std::string& path, long index) const;

    bool KeyExists(RegRoot root, const std::string& path) const;
    std::vector<std::string> SubkeyNames(RegRoot root, const std::string& path) const;
    std::vector<std::pair<std::string, std::string>> Values(RegRoot root, const std::string& path) const;

private:
    std::string file_;
};

// The program's store: Kesta40.registry in the data folder.
std::string DefaultRegistryFile();
RegistryStore DefaultRegistry();

// ---- The registry helpers, on the program's store ----
void RegWriteString(RegRoot root, const std::string& path, const std::string& name, const std::string& text);
std::string RegReadString(RegRoot root, const std::string& path, const std::string& name);
void RegDeleteTree(RegRoot root, const std::string& path);
void RegDeleteKey(RegRoot root, const std::string& path);
void RegDeleteValue(RegRoot root, const std::string& path, const std::string& name);
RegValueItem RegEnumValueAt(RegRoot root, const std::string& path, long index);
std::string RegEnumKeyAt(RegRoot root, const std::string& path, long index);

// Fill gRegValueList (1, i) name and (2, i) data for i = 1..n, and
// gRegSubkeyList (i) for i = 1..n; element 0 / row 0 stay empty. Return n.
int RegListValues(WorkingState& s, RegRoot root, const std::string& path);
int RegListSubkeys(WorkingState& s, RegRoot root, const std::string& path);
int RegListValues(WorkingState& s, const RegistryStore& store, RegRoot root, const std::string& path);
int RegListSubkeys(WorkingState& s, const RegistryStore& store, RegRoot root, const std::string& path);

}  // namespace kesta
