#include "core/PlayerRecordCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// Record types.
constexpr uint8_t kStreamHeader = 0;
constexpr uint8_t kClassWithId = 1;
constexpr uint8_t kSystemClassWithMembersAndTypes = 4;
constexpr uint8_t kClassWithMembersAndTypes = 5;
constexpr uint8_t kBinaryArray = 7;
constexpr uint8_t kMemberReference = 9;
constexpr uint8_t kObjectNull = 10;
constexpr uint8_t kMessageEnd = 11;
constexpr uint8_t kBinaryLibrary = 12;
constexpr uint8_t kObjectNullMultiple256 = 13;
constexpr uint8_t kObjectNullMultiple = 14;

// Binary type kinds.
constexpr uint8_t kKindPrimitive = 0;
constexpr uint8_t kKindSystemClass = 3;
constexpr uint8_t kKindClass = 4;

// Primitive types.
constexpr uint8_t kBoolean = 1;
constexpr uint8_t kInt32 = 8;
constexpr uint8_t kSingle = 11;

constexpr uint8_t kArraySingle = 0;

// The identifiers the writer hands out. The reader takes whatever the file declares.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kListId = 3;
constexpr int32_t kArrayId = 4;
constexpr int32_t kFirstEntryId = 5;

constexpr std::string_view kRootClass = "PlayerDataSerializeable";
constexpr std::string_view kEntryClass = "PlayerDefaultData";
constexpr std::string_view kEntryArrayClass = "PlayerDefaultData[]";

struct Member {
    std::string_view name;
    uint8_t kind;
    uint8_t primitive;  // kKindPrimitive only
    std::string_view typeName;  // kKindClass only; a system class member is the list type
};

// Each table is in the order the writer uses; a member's index is its field number.
enum RootField { kGold, kCash, kList, kSelected, kSelectedTemp, kMode, kSound, kMusic, kBoth };
constexpr std::array<Member, 9> kRootMembers{{
    {"PlayerGold", kKindPrimitive, kInt32, {}},
    {"PlayerCash", kKindPrimitive, kInt32, {}},
    {"PlayerList", kKindSystemClass, 0, {}},
    {"CurrentSelectedPlayer", kKindPrimitive, kInt32, {}},
    {"SelectedPlayer_temp", kKindPrimitive, kInt32, {}},
    {"CurrentMode", kKindPrimitive, kInt32, {}},
    {"isSoundOn", kKindPrimitive, kBoolean, {}},
    {"isMusicOn", kKindPrimitive, kBoolean, {}},
    {"issoundwithMusic", kKindPrimitive, kBoolean, {}},
}};

enum ListField { kItems, kSize, kVersion };
constexpr std::array<Member, 3> kListMembers{{
    {"_items", kKindClass, 0, kEntryArrayClass},
    {"_size", kKindPrimitive, kInt32, {}},
    {"_version", kKindPrimitive, kInt32, {}},
}};

enum EntryField { kID, kPrice, kHealth, kDamage, kThirst, kHunger, kLocked };
constexpr std::array<Member, 7> kEntryMembers{{
    {"ID", kKindPrimitive, kInt32, {}},
    {"UnlockPrice", kKindPrimitive, kInt32, {}},
    {"Health", kKindPrimitive, kSingle, {}},
    {"Damage", kKindPrimitive, kSingle, {}},
    {"Thirst", kKindPrimitive, kSingle, {}},
    {"Hunger", kKindPrimitive, kSingle, {}},
    {"isLocked", kKindPrimitive, kBoolean, {}},
}};

// Position of a member in the file -> its field number.
using MemberOrder = std::array<uint8_t, kRootMembers.size()>;

constexpr size_t kRefBytes = 5;  // record type + id
constexpr size_t kRootValueBytes =
    size_t{5} * 4 + kRefBytes + 3;  // five Int32, PlayerList, three bools
constexpr size_t kListValueBytes = kRefBytes + 4 + 4;  // _items, _size, _version
constexpr size_t kEntryValueBytes = 2 * 4 + 4 * 4 + 1;
constexpr size_t kClassWithIdBytes = 1 + 4 + 4;
// The smallest entry record a file can hold: one that shares earlier metadata.
constexpr size_t kMinEntryBytes = kClassWithIdBytes + kEntryValueBytes;

// ---- Writing ----------------------------------------------------------------------------

// Grows a vector; builds the constant parts of the stream once.
class Appender {
public:
    explicit Appender(std::vector<uint8_t>& out) : out_(out) {}
    void U8(uint8_t v) { out_.push_back(v); }
    void I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            out_.push_back(static_cast<uint8_t>(u >> shift));
    }
    void Str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        for (; n >= 0x80; n >>= 7) U8(static_cast<uint8_t>(n | 0x80));
        U8(static_cast<uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void Bytes(const std::vector<uint8_t>& b) { out_.insert(out_.end(), b.begin(), b.end()); }
    // Member count, names, type kinds and type information of a class.
    void Members(std::span<const Member> members) {
        I32(static_cast<int32_t>(members.size()));
        for (const Member& m : members) Str(m.name);
        for (const Member& m : members) U8(m.kind);
        for (const Member& m : members) {
            if (m.kind == kKindPrimitive) {
                U8(m.primitive);
            } else if (m.kind == kKindSystemClass) {
                Str(PlayerRecordCodec::ListTypeName());
            } else {
                Str(m.typeName);
                I32(kLibraryId);
            }
        }
    }

private:
    std::vector<uint8_t>& out_;
};

// The parts of every stream that do not depend on the record.
struct Constants {
    // Member count, names, type kinds and type information of each class, as written. The
    // reader takes these as a whole when a file repeats them byte for byte.
    std::vector<uint8_t> rootMembers, listMembers, entryMembers;
    std::vector<uint8_t> head;  // header, library, root class up to its values
    std::vector<uint8_t> list;  // list class up to its values
    std::vector<uint8_t> array;  // backing array up to its length
    std::vector<uint8_t> arrayType;  // backing array after its length
    std::vector<uint8_t> entry;  // first entry's record up to its values

    Constants() {
        Appender(rootMembers).Members(kRootMembers);
        Appender(listMembers).Members(kListMembers);
        Appender(entryMembers).Members(kEntryMembers);

        Appender h(head);
        h.U8(kStreamHeader);
        h.I32(kRootId);
        h.I32(-1);  // no header objects
        h.I32(1);  // major version
        h.I32(0);  // minor version
        h.U8(kBinaryLibrary);
        h.I32(kLibraryId);
        h.Str(PlayerRecordCodec::LibraryName());
        h.U8(kClassWithMembersAndTypes);
        h.I32(kRootId);
        h.Str(kRootClass);
        h.Bytes(rootMembers);
        h.I32(kLibraryId);

        Appender l(list);
        l.U8(kSystemClassWithMembersAndTypes);
        l.I32(kListId);
        l.Str(PlayerRecordCodec::ListTypeName());
        l.Bytes(listMembers);

        Appender a(array);
        a.U8(kBinaryArray);
        a.I32(kArrayId);
        a.U8(kArraySingle);
        a.I32(1);  // rank
        Appender t(arrayType);
        t.U8(kKindClass);
        t.Str(kEntryClass);
        t.I32(kLibraryId);

        Appender e(entry);
        e.U8(kClassWithMembersAndTypes);
        e.I32(kFirstEntryId);
        e.Str(kEntryClass);
        e.Bytes(entryMembers);
        e.I32(kLibraryId);
    }
};

const Constants& StreamConstants() {
    static const Constants constants;
    return constants;
}

// Writes into a buffer already sized for the whole stream.
class Sink {
public:
    explicit Sink(uint8_t* p) : p_(p) {}
    void U8(uint8_t v) { *p_++ = v; }
    void I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        p_[0] = static_cast<uint8_t>(u);
        p_[1] = static_cast<uint8_t>(u >> 8);
        p_[2] = static_cast<uint8_t>(u >> 16);
        p_[3] = static_cast<uint8_t>(u >> 24);
        p_ += 4;
    }
    void F32(float v) { I32(std::bit_cast<int32_t>(v)); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void Ref(int32_t id) {
        U8(kMemberReference);
        I32(id);
    }
    void Bytes(const std::vector<uint8_t>& b) {
        std::memcpy(p_, b.data(), b.size());
        p_ += b.size();
    }
    void Entry(const PlayerDefaultData& e) {
        I32(e.ID);
        I32(e.UnlockPrice);
        F32(e.Health);
        F32(e.Damage);
        F32(e.Thirst);
        F32(e.Hunger);
        Bool(e.isLocked);
    }
    const uint8_t* at() const { return p_; }

private:
    uint8_t* p_;
};

size_t NullRecordBytes(int64_t nulls) {
    if (nulls == 0) return 0;
    if (nulls == 1) return 1;
    return nulls <= 255 ? 2 : 5;
}

// ---- Reading ----------------------------------------------------------------------------

// A file's text in an error message: printable ASCII only, and not too long.
std::string Printable(std::string_view s) {
    constexpr size_t kMax = 40;
    std::string text;
    for (char c : s.substr(0, kMax)) text += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (s.size() > kMax) text += "...";
    return text;
}

// Bounds-checked reads. Every failing read records why; callers just return false.
// The small reads are forced inline: left to itself the compiler calls them out of line,
// which costs a third of the decode time for a typical save.
class Reader {
public:
    Reader(std::span<const uint8_t> bytes, std::string* error)
        : p_(bytes.data()), size_(bytes.size()), error_(error) {}

    size_t pos() const { return pos_; }
    size_t left() const { return size_ - pos_; }

    // Kept out of line so that the reads stay small enough to inline.
    [[gnu::cold, gnu::noinline]] bool Truncated() { return Fail("truncated at byte %zu", pos_); }

    [[gnu::cold, gnu::noinline, gnu::format(printf, 2, 3)]] bool Fail(const char* format, ...) {
        if (error_ != nullptr) {
            char text[200];
            va_list args;
            va_start(args, format);
            std::vsnprintf(text, sizeof text, format, args);
            va_end(args);
            error_->assign(text);
        }
        return false;
    }

    [[gnu::always_inline]] bool U8(uint8_t& v) {
        if (pos_ >= size_) return Truncated();
        v = p_[pos_++];
        return true;
    }
    [[gnu::always_inline]] bool I32(int32_t& v) {
        if (left() < 4) return Truncated();
        const uint8_t* b = p_ + pos_;
        v = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                 uint32_t{b[3]} << 24);
        pos_ += 4;
        return true;
    }
    [[gnu::always_inline]] bool F32(float& v) {
        int32_t bits = 0;
        if (!I32(bits)) return false;
        v = std::bit_cast<float>(bits);
        return true;
    }
    [[gnu::always_inline]] bool Bool(bool& v) {
        const size_t at = pos_;
        uint8_t b = 0;
        if (!U8(b)) return false;
        if (b > 1) return Fail("boolean 0x%02X at byte %zu", b, at);
        v = b == 1;
        return true;
    }
    // A length-prefixed string; the view points into the input.
    bool Str(std::string_view& s) {
        const size_t at = pos_;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = 0;
            if (!U8(b)) return false;
            // The fifth byte holds the top 4 bits of a 31-bit length and ends the number.
            if (i == 4 && b > 0x07) return Fail("bad string length at byte %zu", at);
            length |= uint32_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > left()) return Truncated();
        s = {reinterpret_cast<const char*>(p_ + pos_), length};
        pos_ += length;
        return true;
    }
    // A record type byte that must be `expected`.
    [[gnu::always_inline]] bool Record(uint8_t expected) {
        const size_t at = pos_;
        uint8_t type = 0;
        if (!U8(type)) return false;
        if (type != expected) return UnexpectedRecord(type, at);
        return true;
    }
    bool UnexpectedRecord(uint8_t type, size_t at) {
        return Fail("unexpected record type 0x%02X at byte %zu", type, at);
    }
    // The identifier of an object the record declares.
    [[gnu::always_inline]] bool ObjectId(int32_t& id) {
        const size_t at = pos_;
        if (!I32(id)) return false;
        if (id == 0) return Fail("object id 0 at byte %zu", at);
        return true;
    }
    [[gnu::always_inline]] bool Ref(int32_t& id) { return Record(kMemberReference) && I32(id); }
    bool Name(std::string_view expected) {
        const size_t at = pos_;
        std::string_view name;
        if (!Str(name)) return false;
        if (name != expected) {
            return Fail("class \"%s\" at byte %zu, expected %.*s", Printable(name).c_str(), at,
                        static_cast<int>(expected.size()), expected.data());
        }
        return true;
    }
    [[gnu::always_inline]] bool Library(int32_t library) {
        const size_t at = pos_;
        int32_t id = 0;
        if (!I32(id)) return false;
        if (id != library) return Fail("library id %d at byte %zu is not declared", id, at);
        return true;
    }

    // A class's member count, names, type kinds and type information, checked by name
    // against `expected`. order[k] receives the field number of the k-th member in the file.
    // `known` is the writer's own form of this class's members for the writer's library id.
    bool Members(std::span<const Member> expected, const std::vector<uint8_t>& known,
                 int32_t library, MemberOrder& order) {
        if (library == kLibraryId && known.size() <= left() &&
            std::memcmp(p_ + pos_, known.data(), known.size()) == 0) {
            for (size_t k = 0; k < expected.size(); ++k) order[k] = static_cast<uint8_t>(k);
            pos_ += known.size();
            return true;
        }
        const size_t at = pos_;
        int32_t count = 0;
        if (!I32(count)) return false;
        if (count < 0 || static_cast<size_t>(count) > expected.size())
            return Fail("member count %d at byte %zu, expected %zu", count, at, expected.size());
        const auto n = static_cast<size_t>(count);
        uint32_t seen = 0;
        for (size_t k = 0; k < n; ++k) {
            const size_t nameAt = pos_;
            std::string_view name;
            if (!Str(name)) return false;
            // Files from this writer list the members in table order, so look there first.
            size_t field = k;
            if (expected[field].name != name) {
                field = 0;
                while (field < expected.size() && expected[field].name != name) ++field;
            }
            if (field == expected.size())
                return Fail("unknown member \"%s\" at byte %zu", Printable(name).c_str(), nameAt);
            if ((seen & (1u << field)) != 0)
                return Fail("member %s repeated at byte %zu", Printable(name).c_str(), nameAt);
            seen |= 1u << field;
            order[k] = static_cast<uint8_t>(field);
        }
        for (size_t field = 0; field < expected.size(); ++field) {
            if ((seen & (1u << field)) == 0) {
                const std::string_view name = expected[field].name;
                return Fail("member %.*s missing", static_cast<int>(name.size()), name.data());
            }
        }
        for (size_t k = 0; k < n; ++k) {
            const size_t kindAt = pos_;
            uint8_t kind = 0;
            if (!U8(kind)) return false;
            if (kind != expected[order[k]].kind) return WrongType(expected[order[k]], kindAt);
        }
        for (size_t k = 0; k < n; ++k) {
            const Member& m = expected[order[k]];
            const size_t infoAt = pos_;
            if (m.kind == kKindPrimitive) {
                uint8_t primitive = 0;
                if (!U8(primitive)) return false;
                if (primitive != m.primitive) return WrongType(m, infoAt);
            } else if (m.kind == kKindSystemClass) {
                std::string_view listType;  // the list's type name is not checked
                if (!Str(listType)) return false;
            } else {
                std::string_view typeName;
                if (!Str(typeName)) return false;
                if (typeName != m.typeName) return WrongType(m, infoAt);
                if (!Library(library)) return false;
            }
        }
        return true;
    }

private:
    bool WrongType(const Member& m, size_t at) {
        return Fail("member %.*s has the wrong type at byte %zu", static_cast<int>(m.name.size()),
                    m.name.data(), at);
    }

    const uint8_t* p_;
    size_t size_;
    size_t pos_ = 0;
    std::string* error_;
};

bool ReadEntryValues(Reader& r, const MemberOrder& order, PlayerDefaultData& e) {
    for (size_t k = 0; k < kEntryMembers.size(); ++k) {
        bool ok = false;
        switch (order[k]) {
            case kID:
                ok = r.I32(e.ID);
                break;
            case kPrice:
                ok = r.I32(e.UnlockPrice);
                break;
            case kHealth:
                ok = r.F32(e.Health);
                break;
            case kDamage:
                ok = r.F32(e.Damage);
                break;
            case kThirst:
                ok = r.F32(e.Thirst);
                break;
            case kHunger:
                ok = r.F32(e.Hunger);
                break;
            case kLocked:
                ok = r.Bool(e.isLocked);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// One slot reference of the backing array and what the entry it names declared.
struct EntrySlot {
    int32_t id = 0;
    bool hasMetadata = false;  // the entry was a full class record others may share
    MemberOrder order{};
};

}  // namespace

const std::string& PlayerRecordCodec::LibraryName() {
    static const std::string name =
        "Wildpaw.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    return name;
}

const std::string& PlayerRecordCodec::ListTypeName() {
    static const std::string name =
        "System.Collections.Generic.List`1[[PlayerDefaultData, " + LibraryName() + "]]";
    return name;
}

void PlayerRecordCodec::Encode(const PlayerDataSerializeable& record, std::vector<uint8_t>& out) {
    const Constants& c = StreamConstants();
    const RecordList<PlayerDefaultData>& list = record.PlayerList;
    const int32_t count = list.Count();
    const int32_t capacity = std::max(list.capacity(), count);
    const int64_t nulls = int64_t{capacity} - count;
    const auto n = static_cast<size_t>(count);

    size_t size = c.head.size() + kRootValueBytes + c.list.size() + kListValueBytes +
                  c.array.size() + 4 + c.arrayType.size() + n * kRefBytes + NullRecordBytes(nulls) +
                  1;
    if (n > 0) size += c.entry.size() + kEntryValueBytes;
    if (n > 1) size += (n - 1) * (kClassWithIdBytes + kEntryValueBytes);
    out.clear();
    out.resize(size);

    Sink s(out.data());
    s.Bytes(c.head);
    s.I32(record.PlayerGold);
    s.I32(record.PlayerCash);
    s.Ref(kListId);
    s.I32(record.CurrentSelectedPlayer);
    s.I32(record.SelectedPlayer_temp);
    s.I32(record.CurrentMode);
    s.Bool(record.isSoundOn);
    s.Bool(record.isMusicOn);
    s.Bool(record.issoundwithMusic);

    s.Bytes(c.list);
    s.Ref(kArrayId);
    s.I32(count);
    s.I32(list.version());

    s.Bytes(c.array);
    s.I32(capacity);
    s.Bytes(c.arrayType);
    for (int32_t i = 0; i < count; ++i) s.Ref(kFirstEntryId + i);
    if (nulls == 1) {
        s.U8(kObjectNull);
    } else if (nulls > 1 && nulls <= 255) {
        s.U8(kObjectNullMultiple256);
        s.U8(static_cast<uint8_t>(nulls));
    } else if (nulls > 255) {
        s.U8(kObjectNullMultiple);
        s.I32(static_cast<int32_t>(nulls));
    }

    for (int32_t i = 0; i < count; ++i) {
        if (i == 0) {
            s.Bytes(c.entry);
        } else {
            s.U8(kClassWithId);
            s.I32(kFirstEntryId + i);
            s.I32(kFirstEntryId);  // shares the first entry's metadata
        }
        s.Entry(list[i]);
    }
    s.U8(kMessageEnd);
    assert(s.at() == out.data() + out.size());
}

namespace {

// Reads a record's objects in the order the stream holds them: the header and library, the
// root, the list, the list's backing array and its slots, the entries, the message end.
// Each step checks what it reads against the objects read before it, which it keeps here.
class RecordDecoder {
public:
    RecordDecoder(Reader& r, const Constants& c, size_t size) : r_(r), c_(c), size_(size) {}

    bool Decode(PlayerDataSerializeable& record) {
        std::vector<PlayerDefaultData> items;
        if (!Header() || !Root(record) || !List() || !ArrayHeader() || !Slots() ||
            !CheckReferences() || !Entries(items) || !MessageEnd())
            return false;
        record.PlayerList = RecordList<PlayerDefaultData>(std::move(items), capacity_, version_);
        return true;
    }

private:
    // The header id names header objects, which this stream never has; it is read and not
    // checked.
    bool Header() {
        int32_t headerId = 0, major = 0, minor = 0;
        std::string_view libraryName;  // the library's name is not checked
        if (!r_.Record(kStreamHeader) || !r_.I32(rootId_) || !r_.I32(headerId) || !r_.I32(major) ||
            !r_.I32(minor))
            return false;
        if (major != 1 || minor != 0)
            return r_.Fail("stream version %d.%d, expected 1.0", major, minor);
        return r_.Record(kBinaryLibrary) && r_.I32(library_) && r_.Str(libraryName);
    }

    bool Root(PlayerDataSerializeable& record) {
        const size_t at = r_.pos();
        int32_t objectId = 0;
        if (!r_.Record(kClassWithMembersAndTypes) || !r_.ObjectId(objectId)) return false;
        if (objectId != rootId_)
            return r_.Fail("object %d at byte %zu is not the root %d", objectId, at, rootId_);
        MemberOrder order;
        if (!r_.Name(kRootClass) || !r_.Members(kRootMembers, c_.rootMembers, library_, order) ||
            !r_.Library(library_))
            return false;
        for (size_t k = 0; k < kRootMembers.size(); ++k) {
            bool ok = false;
            switch (order[k]) {
                case kGold:
                    ok = r_.I32(record.PlayerGold);
                    break;
                case kCash:
                    ok = r_.I32(record.PlayerCash);
                    break;
                case kList:
                    ok = r_.Ref(listRef_);
                    break;
                case kSelected:
                    ok = r_.I32(record.CurrentSelectedPlayer);
                    break;
                case kSelectedTemp:
                    ok = r_.I32(record.SelectedPlayer_temp);
                    break;
                case kMode:
                    ok = r_.I32(record.CurrentMode);
                    break;
                case kSound:
                    ok = r_.Bool(record.isSoundOn);
                    break;
                case kMusic:
                    ok = r_.Bool(record.isMusicOn);
                    break;
                case kBoth:
                    ok = r_.Bool(record.issoundwithMusic);
                    break;
            }
            if (!ok) return false;
        }
        return true;
    }

    bool List() {
        const size_t at = r_.pos();
        std::string_view listType;  // the list's type name is not checked
        if (!r_.Record(kSystemClassWithMembersAndTypes) || !r_.ObjectId(listId_)) return false;
        if (listId_ != listRef_ || listId_ == rootId_)
            return r_.Fail("PlayerList refers to object %d, the list at byte %zu is %d", listRef_,
                           at, listId_);
        MemberOrder order;
        if (!r_.Str(listType) || !r_.Members(kListMembers, c_.listMembers, library_, order))
            return false;
        for (size_t k = 0; k < kListMembers.size(); ++k) {
            const size_t valueAt = r_.pos();
            bool ok = false;
            switch (order[k]) {
                case kItems:
                    ok = r_.Ref(itemsRef_);
                    break;
                case kSize:
                    ok = r_.I32(count_);
                    if (ok && count_ < 0) return r_.Fail("_size %d at byte %zu", count_, valueAt);
                    break;
                case kVersion:
                    ok = r_.I32(version_);
                    break;
            }
            if (!ok) return false;
        }
        return true;
    }

    // The backing array's header: its id, shape, length and element class.
    bool ArrayHeader() {
        size_t at = r_.pos();
        int32_t rank = 0;
        uint8_t arrayKind = 0, elementKind = 0;
        if (!r_.Record(kBinaryArray) || !r_.ObjectId(arrayId_)) return false;
        if (arrayId_ != itemsRef_ || arrayId_ == rootId_ || arrayId_ == listId_)
            return r_.Fail("_items refers to object %d, the array at byte %zu is %d", itemsRef_, at,
                           arrayId_);
        if (!r_.U8(arrayKind) || !r_.I32(rank)) return false;
        if (arrayKind != kArraySingle || rank != 1)
            return r_.Fail("array at byte %zu is not single-dimensional", at);
        at = r_.pos();
        if (!r_.I32(capacity_)) return false;
        if (count_ > capacity_)  // _size is not negative, so neither is an accepted length
            return r_.Fail("array length %d at byte %zu does not hold _size %d", capacity_, at,
                           count_);
        at = r_.pos();
        if (!r_.U8(elementKind)) return false;
        if (elementKind != kKindClass) return r_.Fail("array element kind at byte %zu", at);
        return r_.Name(kEntryClass) && r_.Library(library_);
    }

    // The array's slots: references to the entries, then null slots.
    bool Slots() {
        slots_.reserve(std::min(static_cast<size_t>(count_), r_.left() / kRefBytes));
        for (int64_t covered = 0; covered < capacity_;) {
            const size_t at = r_.pos();
            uint8_t type = 0;
            if (!r_.U8(type)) return false;
            int32_t nulls = 0;
            if (type == kMemberReference) {
                if (slots_.size() == static_cast<size_t>(count_))
                    return r_.Fail("more references than _size %d at byte %zu", count_, at);
                int32_t id = 0;
                if (!r_.ObjectId(id)) return false;
                slots_.emplace_back().id = id;
                ++covered;
                continue;
            }
            if (type == kObjectNull) {
                nulls = 1;
            } else if (type == kObjectNullMultiple256) {
                uint8_t n = 0;
                if (!r_.U8(n)) return false;
                nulls = n;
            } else if (type == kObjectNullMultiple) {
                if (!r_.I32(nulls)) return false;
            } else {
                return r_.UnexpectedRecord(type, at);
            }
            if (slots_.size() < static_cast<size_t>(count_))
                return r_.Fail("null slot at byte %zu before %d references", at, count_);
            if (nulls < 1 || nulls > capacity_ - covered)
                return r_.Fail("null record at byte %zu covers %d of %lld empty slots", at, nulls,
                               static_cast<long long>(capacity_ - covered));
            covered += nulls;
        }
        return true;
    }

    // Every reference must name a distinct entry, none of the objects already read. Sorted
    // by id, the slots also let a later entry find the metadata it shares.
    bool CheckReferences() {
        byId_.reserve(slots_.size());
        for (size_t i = 0; i < slots_.size(); ++i)
            byId_.emplace_back(slots_[i].id, static_cast<int32_t>(i));
        std::sort(byId_.begin(), byId_.end());
        for (size_t i = 0; i < byId_.size(); ++i) {
            const int32_t id = byId_[i].first;
            if ((i > 0 && byId_[i - 1].first == id) || id == rootId_ || id == listId_ ||
                id == arrayId_)
                return r_.Fail("array refers to object %d twice or to a non-entry", id);
        }
        return true;
    }

    // The list index of the entry that is object `id`, or -1.
    int32_t IndexOf(int32_t id) const {
        const auto it = std::lower_bound(byId_.begin(), byId_.end(), std::pair{id, INT32_MIN});
        return it != byId_.end() && it->first == id ? it->second : -1;
    }

    // The entries, in list order.
    bool Entries(std::vector<PlayerDefaultData>& items) {
        if (r_.left() < slots_.size() * kMinEntryBytes + 1)
            return r_.Fail("truncated at byte %zu: %d entries follow", size_, count_);
        items.resize(slots_.size());
        for (int32_t i = 0; i < count_; ++i) {
            const MemberOrder* layout = EntryLayout(i);
            if (layout == nullptr || !ReadEntryValues(r_, *layout, items[static_cast<size_t>(i)]))
                return false;
        }
        return true;
    }

    // Reads entry `i`'s object header and returns the member order its values follow: its
    // own, or the one of the earlier entry whose metadata it shares. Null on an error.
    const MemberOrder* EntryLayout(int32_t i) {
        EntrySlot& slot = slots_[static_cast<size_t>(i)];
        const size_t at = r_.pos();
        uint8_t type = 0;
        if (!r_.U8(type)) return nullptr;
        if (type != kClassWithMembersAndTypes && type != kClassWithId) {
            r_.UnexpectedRecord(type, at);
            return nullptr;
        }
        int32_t objectId = 0;
        if (!r_.ObjectId(objectId)) return nullptr;
        if (objectId != slot.id) {
            r_.Fail("entry %d at byte %zu is object %d, the array refers to %d", i, at, objectId,
                    slot.id);
            return nullptr;
        }
        if (type == kClassWithMembersAndTypes) {
            if (!r_.Name(kEntryClass) ||
                !r_.Members(kEntryMembers, c_.entryMembers, library_, slot.order) ||
                !r_.Library(library_))
                return nullptr;
            slot.hasMetadata = true;
            return &slot.order;
        }
        const size_t metaAt = r_.pos();
        int32_t metadataId = 0;
        if (!r_.I32(metadataId)) return nullptr;
        // Only entries already read can have declared metadata.
        const int32_t owner = IndexOf(metadataId);
        if (owner < 0 || !slots_[static_cast<size_t>(owner)].hasMetadata) {
            r_.Fail("metadata id %d at byte %zu is not an earlier entry", metadataId, metaAt);
            return nullptr;
        }
        return &slots_[static_cast<size_t>(owner)].order;
    }

    bool MessageEnd() {
        const size_t at = r_.pos();
        if (!r_.Record(kMessageEnd)) return false;
        if (r_.left() != 0)
            return r_.Fail("%zu bytes after the message end at byte %zu", r_.left(), at);
        return true;
    }

    Reader& r_;
    const Constants& c_;
    size_t size_;  // of the whole input
    int32_t rootId_ = 0, library_ = 0;
    int32_t listRef_ = 0, listId_ = 0;  // the root's reference to the list, and the list's id
    int32_t itemsRef_ = 0, count_ = 0, version_ = 0;  // the list's members
    int32_t arrayId_ = 0, capacity_ = 0;
    std::vector<EntrySlot> slots_;
    std::vector<std::pair<int32_t, int32_t>> byId_;  // (object id, list index)
};

}  // namespace

bool PlayerRecordCodec::Decode(std::span<const uint8_t> bytes, PlayerDataSerializeable& out,
                               std::string* error) {
    Reader r(bytes, error);
    if (bytes.empty()) return r.Fail("empty file");
    PlayerDataSerializeable record;
    if (!RecordDecoder(r, StreamConstants(), bytes.size()).Decode(record)) return false;
    out = std::move(record);
    return true;
}
