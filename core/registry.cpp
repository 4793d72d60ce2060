/*
 * Keeps a registry of keys and string values in one text file. Each call loads the file into a
 * tree of three roots and looks up or changes nodes; a change writes the whole tree back while
 * holding an exclusive lock. Keys and value names match without regard to case; subkeys stay
 * sorted by name with case ignored, and values stay in order of creation. The text form is a
 * signature line, then one bracketed section per key holding quoted name=data lines, with "@"
 * naming the unnamed value. The Reg free functions run the same calls on the store in the data
 * folder.
 */
#include "core/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "core/convert.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "platform/services.h"

namespace kesta {

namespace {

// Written as the first line of every file; Parse skips it like any line that comes before a
// section.
const char* const SIGNATURE = "Kesta40 Registry 1";

// One key: values keep the order they were first set in, which is what EnumValueAt indices count;
// children are owned here and kept sorted, so enumeration and the written file both come out in
// name order.
struct Node {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;  // order of creation
    std::vector<std::unique_ptr<Node>> children;              // ordered by name, case ignored
};

struct RootName {
    RegRoot root;
    const char* name;
};
// Written in this order.
const RootName ROOTS[] = {
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
};

// Index into ROOTS and Tree::roots, or -1 for a root not listed; Find, Create and WriteString
// reject -1 before any indexing.
int RootSlot(RegRoot root)
{
    for (int i = 0; i < 3; ++i)
        if (ROOTS[i].root == root) return i;
    return -1;
}

// Compares lowercase ASCII first and raw bytes only to break ties, so "a" sorts before "B" (a <
// b), although 'B' is below 'a' as a byte.
bool NameLess(const std::string& a, const std::string& b)
{
    const std::string la = AsciiLower(a), lb = AsciiLower(b);
    if (la != lb) return la < lb;
    return a < b;
}

// Key path components; blanks between backslashes are dropped, so "a\\b\" is
// a\b. A component holding a control character cannot be written to the file
// and makes the path invalid.
std::optional<std::vector<std::string>> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            // The check is per byte on the unsigned value, so bytes 0x80 and above count as text
            // and multibyte names pass.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            cur += c;
        }
    }
    // The last component has no closing backslash; an empty path gives no parts, which names the
    // root node itself.
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// The three roots are unnamed nodes whose children are the top-level keys; values set on a root
// are written under the bare root name.
struct Tree {
    Node roots[3];

    // The subkey of that name, matched without regard to case; null when none.
    static Node* Child(Node* n, const std::string& name)
    {
        for (auto& c : n->children)
            if (EqualsNoCase(c->name, name)) return c.get();
        return nullptr;
    }

    // Walks the parts down from the root slot; null when the root is unknown or any component is
    // missing, and the root node itself for an empty parts list.
    Node* Find(RegRoot root, const std::vector<std::string>& parts)
    {
        const int slot = RootSlot(root);
        if (slot < 0) return nullptr;
        Node* n = &roots[slot];
        for (const auto& p : parts) {
            n = Child(n, p);
            if (!n) return nullptr;
        }
        return n;
    }

    // Like Find, but makes each missing component; existing ones are reused with their stored
    // case, so creating "Soft\x" when "SOFT" exists adds x under SOFT.
    Node* Create(RegRoot root, const std::vector<std::string>& parts)
    {
        const int slot = RootSlot(root);
        if (slot < 0) return nullptr;
        Node* n = &roots[slot];
        for (const auto& p : parts) {
            Node* next = Child(n, p);
            if (!next) {
                auto child = std::make_unique<Node>();
                child->name = p;
                // The raw pointer stays valid after the move below, because only ownership moves
                // and the node stays where it is.
                next = child.get();
                // upper_bound puts the new node after every name that does not sort above it, so
                // children stay ordered for SubkeyNames, EnumKeyAt and Emit.
                auto at = std::upper_bound(
                    n->children.begin(), n->children.end(), p,
                    [](const std::string& v, const std::unique_ptr<Node>& e) { return NameLess(v, e->name); });
                n->children.insert(at, std::move(child));
            }
            n = next;
        }
        return n;
    }
};

// ---- Text form ----

std::string Quote(const std::string& s)
{
    // Escapes backslash, quote, CR, LF and NUL, so every name and value fits on one line, and
    // Unquote reverses exactly these escapes. Other control characters are written unchanged.
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out += c;
        }
    }
    out += '"';
    return out;
}

// Reads a quoted string starting at line[pos] == '"'; pos ends after the
// closing quote. Nothing when the string is not closed.
std::optional<std::string> Unquote(const std::string& line, std::size_t& pos)
{
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c == '\\' && pos + 1 < line.size()) {
            c = line[++pos];
            switch (c) {
                case 'r':
                    out += '\r';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case '0':
                    out += '\0';
                    break;
                default:
                    out += c;
            }
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

// Writes a key's header, its values and a blank line, then each child depth-first with the path
// extended by a backslash. A key without values still gets its header, so empty keys survive a
// reload.
void Emit(std::string& out, const std::string& keyPath, const Node& n)
{
    out += "[" + keyPath + "]\r\n";
    for (const auto& [name, data] : n.values) {
        out += name.empty() ? std::string("@") : Quote(name);
        out += "=" + Quote(data) + "\r\n";
    }
    out += "\r\n";
    for (const auto& c : n.children) Emit(out, keyPath + "\\" + c->name, *c);
}

// A root's own header is written only when the root holds values; subkey headers carry full paths
// that start with the root name, so Parse rebuilds them without it.
std::string Serialize(const Tree& t)
{
    std::string out = SIGNATURE;
    out += "\r\n\r\n";
    for (int i = 0; i < 3; ++i) {
        const Node& r = t.roots[i];
        if (!r.values.empty()) {
            out += std::string("[") + ROOTS[i].name + "]\r\n";
            for (const auto& [name, data] : r.values)
                out += (name.empty() ? std::string("@") : Quote(name)) + "=" + Quote(data) + "\r\n";
            out += "\r\n";
        }
        for (const auto& c : r.children) Emit(out, std::string(ROOTS[i].name) + "\\" + c->name, *c);
    }
    return out;
}

// Sets the value (a name already there keeps the case it was made with);
// true when that changed anything.
bool SetValue(Node& n, const std::string& name, const std::string& data)
{
    for (auto& v : n.values)
        if (EqualsNoCase(v.first, name)) {
            if (v.second == data) return false;
            v.second = data;
            return true;
        }
    // A new name goes at the end, which fixes its enumeration index for as long as it exists.
    n.values.emplace_back(name, data);
    return true;
}

// Reads line by line with LF or CRLF endings: a bracketed line selects its key (creating it even
// when empty), and each following name=data line sets a value there. A line before any usable
// section, or one that does not parse as @= or "name"= followed by quoted data, is skipped and
// never fails the load.
Tree Parse(const std::string& text)
{
    Tree t;
    Node* cur = nullptr;
    std::size_t start = 0;
    // The <= lets a last line without a newline be read; when the text ends in a newline, the
    // extra empty line is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string inner = line.substr(1, line.size() - 2);
            // The text before the first backslash must equal a root name exactly, case included;
            // "[HKEY_CURRENT_USER]" alone gives an empty path and selects the root itself.
            const std::size_t slash = inner.find('\\');
            const std::string rootName = inner.substr(0, slash);
            // Cleared first, so values under an unknown root or an invalid path are dropped and
            // never land in the previous key.
            cur = nullptr;
            for (const auto& r : ROOTS)
                if (rootName == r.name) {
                    auto parts = SplitPath(slash == std::string::npos ? std::string() : inner.substr(slash + 1));
                    if (parts) cur = t.Create(r.root, *parts);
                }
            continue;
        }
        if (!cur) continue;
        std::size_t pos = 0;
        std::string name;
        if (line[0] == '@') {
            pos = 1;
        } else {
            auto n = Unquote(line, pos);
            if (!n) continue;
            name = *n;
        }
        if (pos >= line.size() || line[pos] != '=') continue;
        ++pos;
        auto data = Unquote(line, pos);
        if (!data) continue;
        // A name repeated in one section overwrites the earlier data and keeps its first position.
        SetValue(*cur, name, *data);
    }
    return t;
}

Tree Load(const std::string& file)
{
    // When ReadTextFile gives nothing, the store reads as an empty tree, and a change made through
    // Modify then writes a file holding only that change.
    auto text = ReadTextFile(file);
    if (!text) return Tree{};
    return Parse(*text);
}

// An exclusive lock on the store's lock file for the lifetime of the object.
// The lock file is never removed: removing it would let two writers lock two
// different files.
class StoreLock {
public:
    explicit StoreLock(const std::string& file)
    {
        const std::string lockFile = file + ".lock";
        // O_CREAT makes the lock file on first use; O_CLOEXEC stops a child process started later
        // from inheriting the descriptor and with it the lock.
        fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        int r;
        // flock blocks until the lock is free; a wait cut short by a signal is retried, so only a
        // real failure ends it.
        do {
            r = ::flock(fd_, LOCK_EX);
        } while (r != 0 && errno == EINTR);
        // On any other failure the object holds no lock, and Modify then returns false without
        // reading or writing.
        if (r != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~StoreLock()
    {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Runs one change: lock, read the store afresh, change, write it back whole.
// The change returns false when it changed nothing (nothing is written then).
template <class Change>
bool Modify(const std::string& file, Change change)
{
    StoreLock lock(file);
    if (!lock.Held()) return false;
    // The file is read only after the lock is held, so changes another process made since any
    // earlier read are kept and not overwritten by an older picture.
    Tree t = Load(file);
    if (!change(t)) return false;
    // True only when WriteFileAtomic reports Ok for the whole serialized tree.
    return WriteFileAtomic(file, Serialize(t)) == WriteResult::Ok;
}

// Empties the key but keeps it, so DeleteTree leaves the named key itself in place.
void EraseBelow(Node& n)
{
    n.children.clear();
    n.values.clear();
}

}  // namespace

RegistryStore::RegistryStore(std::string file) : file_(std::move(file)) {}

bool RegistryStore::WriteString(RegRoot root, const std::string& path, const std::string& name,
                                const std::string& text) const
{
    auto parts = SplitPath(path);
    // An unknown root or an invalid path is refused before the lock is taken, so the file is never
    // touched.
    if (!parts || RootSlot(root) < 0) return false;
    return Modify(file_, [&](Tree& t) {
        // Creates every missing key along the path before the value is set.
        Node* n = t.Create(root, *parts);
        // A value that already holds the text leaves the file as it is: every
        // save writes the version value, and needs no second flush for it.
        return n && SetValue(*n, name, text);
    });
}

// Reads from one fresh load without taking the lock; an invalid path, an unknown root, a missing
// key and a missing value all give an empty string, the same as an empty value.
std::string RegistryStore::ReadString(RegRoot root, const std::string& path, const std::string& name) const
{
    auto parts = SplitPath(path);
    if (!parts) return {};
    Tree t = Load(file_);
    const Node* n = t.Find(root, *parts);
    if (!n) return {};
    for (const auto& v : n->values)
        if (EqualsNoCase(v.first, name)) {
            // Text up to its first NUL, as a string read through a C buffer.
            const auto nul = v.second.find('\0');
            return nul == std::string::npos ? v.second : v.second.substr(0, nul);
        }
    return {};
}

bool RegistryStore::DeleteTree(RegRoot root, const std::string& path) const
{
    auto parts = SplitPath(path);
    if (!parts) return false;
    DoEvents();
    // One change for the whole tree: another process never sees it half gone.
    return Modify(file_, [&](Tree& t) {
        Node* n = t.Find(root, *parts);
        // A missing key or one that is already empty returns false, so nothing is written.
        if (!n || (n->children.empty() && n->values.empty())) return false;
        EraseBelow(*n);
        return true;
    });
}

// Removes the named key together with its values, but only when it has no subkeys; false, with
// nothing written, when the parent or the key is missing or subkeys remain.
bool RegistryStore::DeleteKey(RegRoot root, const std::string& path) const
{
    auto parts = SplitPath(path);
    if (!parts || parts->empty()) return false;  // a root cannot be deleted
    return Modify(file_, [&](Tree& t) {
        // All parts but the last: for "a\b\c" the parent path is a\b, and c is then matched among
        // its children without regard to case.
        std::vector<std::string> parentParts(parts->begin(), parts->end() - 1);
        Node* parent = t.Find(root, parentParts);
        if (!parent) return false;
        for (auto it = parent->children.begin(); it != parent->children.end(); ++it)
            if (EqualsNoCase((*it)->name, parts->back())) {
                if (!(*it)->children.empty()) return false;
                parent->children.erase(it);
                return true;
            }
        return false;
    });
}

bool RegistryStore::DeleteValue(RegRoot root, const std::string& path, const std::string& name) const
{
    auto parts = SplitPath(path);
    if (!parts) return false;
    return Modify(file_, [&](Tree& t) {
        Node* n = t.Find(root, *parts);
        if (!n) return false;
        // SetValue keeps at most one name per key when case is ignored, so removing the first
        // match removes the only one.
        for (auto it = n->values.begin(); it != n->values.end(); ++it)
            if (EqualsNoCase(it->first, name)) {
                n->values.erase(it);
                return true;
            }
        return false;
    });
}

// The index counts values in order of creation. A negative index, an index past the end, an
// invalid path or a missing key returns the item as default-constructed.
RegValueItem RegistryStore::EnumValueAt(RegRoot root, const std::string& path, long index) const
{
    RegValueItem item;
    auto parts = SplitPath(path);
    if (!parts || index < 0) return item;
    Tree t = Load(file_);
    const Node* n = t.Find(root, *parts);
    if (!n || static_cast<std::size_t>(index) >= n->values.size()) return item;
    const auto& v = n->values[static_cast<std::size_t>(index)];
    // Every value is reported as REG_SZ, since the store holds only text.
    item.type = REG_SZ;
    item.name = v.first;
    item.data = v.second;
    // Only one trailing NUL is dropped; any earlier NULs stay in the data.
    if (!item.data.empty() && item.data.back() == '\0') item.data.pop_back();
    return item;
}

// Names come in sorted order. Each call loads the file again, so an index walk can see names shift
// when the store changes between calls; out of range gives NOT_FOUND_SENTINEL.
std::string RegistryStore::EnumKeyAt(RegRoot root, const std::string& path, long index) const
{
    auto parts = SplitPath(path);
    if (!parts || index < 0) return NOT_FOUND_SENTINEL;
    Tree t = Load(file_);
    const Node* n = t.Find(root, *parts);
    if (!n || static_cast<std::size_t>(index) >= n->children.size()) return NOT_FOUND_SENTINEL;
    return n->children[static_cast<std::size_t>(index)]->name;
}

bool RegistryStore::KeyExists(RegRoot root, const std::string& path) const
{
    auto parts = SplitPath(path);
    if (!parts) return false;
    // With a known root, an empty path is always true because it names the root node.
    Tree t = Load(file_);
    return t.Find(root, *parts) != nullptr;
}

std::vector<std::string> RegistryStore::SubkeyNames(RegRoot root, const std::string& path) const
{
    std::vector<std::string> names;
    auto parts = SplitPath(path);
    // An invalid path or a missing key gives an empty list, the same as a key without subkeys.
    if (!parts) return names;
    Tree t = Load(file_);
    if (const Node* n = t.Find(root, *parts))
        for (const auto& c : n->children) names.push_back(c->name);
    return names;
}

std::vector<std::pair<std::string, std::string>> RegistryStore::Values(RegRoot root, const std::string& path) const
{
    auto parts = SplitPath(path);
    if (!parts) return {};
    Tree t = Load(file_);
    if (const Node* n = t.Find(root, *parts)) return n->values;
    return {};
}

std::string DefaultRegistryFile()
{
    return JoinPath(DataFolder(), REGISTRY_FILE_NAME);
}

RegistryStore DefaultRegistry()
{
    return RegistryStore(DefaultRegistryFile());
}

void RegWriteString(RegRoot root, const std::string& path, const std::string& name, const std::string& text)
{
    // Each wrapper builds a store on the default file for one call and discards its success flag.
    DefaultRegistry().WriteString(root, path, name, text);
}

std::string RegReadString(RegRoot root, const std::string& path, const std::string& name)
{
    return DefaultRegistry().ReadString(root, path, name);
}

void RegDeleteTree(RegRoot root, const std::string& path)
{
    DefaultRegistry().DeleteTree(root, path);
}

void RegDeleteKey(RegRoot root, const std::string& path)
{
    DefaultRegistry().DeleteKey(root, path);
}

void RegDeleteValue(RegRoot root, const std::string& path, const std::string& name)
{
    DefaultRegistry().DeleteValue(root, path, name);
}

RegValueItem RegEnumValueAt(RegRoot root, const std::string& path, long index)
{
    return DefaultRegistry().EnumValueAt(root, path, index);
}

std::string RegEnumKeyAt(RegRoot root, const std::string& path, long index)
{
    return DefaultRegistry().EnumKeyAt(root, path, index);
}

int RegListValues(WorkingState& s, const RegistryStore& store, RegRoot root, const std::string& path)
{
    // Fills gRegValueList with rows 1 to n, the name in column 1 and the text in column 2, and
    // returns n; index 0 of both dimensions is left unfilled.
    s.gRegValueList.Resize({0, 0}, {2, 0});
    // One reading of the store for the whole list, so that the list is one
    // consistent picture even while the other program writes.
    const auto values = store.Values(root, path);
    int n = 0;
    for (const auto& [name, data] : values) {
        ++n;
        // Grows one row per value and keeps the earlier rows, so an empty key leaves the table at
        // its initial size and returns 0.
        s.gRegValueList.ResizeKeep({0, 0}, {2, n});
        s.gRegValueList.Set(name, 1, n);
        std::string text = data;
        // One trailing NUL is dropped, as in EnumValueAt.
        if (!text.empty() && text.back() == '\0') text.pop_back();
        s.gRegValueList.Set(text, 2, n);
        DoEvents();
    }
    return n;
}

int RegListSubkeys(WorkingState& s, const RegistryStore& store, RegRoot root, const std::string& path)
{
    // Resets the list to slot 0, which holds an empty string, then fills slots 1 to n with the
    // subkey names in sorted order and returns n.
    s.gRegSubkeyList = MakeTable<std::string>(0);
    s.gRegSubkeyList.Set(std::string(), 0);
    const auto names = store.SubkeyNames(root, path);
    int n = 0;
    for (const auto& name : names) {
        ++n;
        s.gRegSubkeyList.ResizeKeep({0}, {n});
        s.gRegSubkeyList.Set(name, n);
        DoEvents();
    }
    return n;
}

int RegListValues(WorkingState& s, RegRoot root, const std::string& path)
{
    // Overloads that run the same listing on the store in the data folder.
    return RegListValues(s, DefaultRegistry(), root, path);
}

int RegListSubkeys(WorkingState& s, RegRoot root, const std::string& path)
{
    return RegListSubkeys(s, DefaultRegistry(), root, path);
}

}  // namespace kesta
