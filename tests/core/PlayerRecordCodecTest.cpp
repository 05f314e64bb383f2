/*
 * Checks that PlayerRecordCodec turns a player record into a .NET binary serialization stream and
 * back, and that RecordList grows as that format expects. Encoded bytes are held against a stream
 * spelled out by hand and against Build, a second writer that shares only the codec's library and
 * list type names. Through StreamShape, Build also varies ids, member order, metadata sharing and
 * null records to exercise the reader. The rejection tests overwrite or insert bytes in a valid
 * stream at offsets found by pattern and expect a given fragment in the error text. Records are
 * compared by ExpectSameRecord, which includes the list's capacity and version.
 */
#include "core/PlayerRecordCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Pairs hex digits into bytes, skipping spaces wherever they fall, so "0C 02" and "0C02" give the
// same two bytes. Other characters are not checked, and an unpaired last digit is dropped.
Bytes Hex(std::string_view hex) {
    Bytes out;
    // -1 means no first digit is waiting; 0 could not serve, because it is a valid digit.
    int high = -1;
    for (char c : hex) {
        if (c == ' ') continue;
        const int v = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        if (high < 0) {
            high = v;
        } else {
            // For "7B" the waiting 7 and the new 11 give 7 * 16 + 11 = 123.
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

// The characters alone, with no length prefix; Lps adds one.
Bytes Txt(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// A string shorter than 128 bytes with its one-byte length prefix.
// Sized up front: GCC 12 at -O3 reports a false -Warray-bounds for an insert into a
// one-element vector.
Bytes Lps(std::string_view s) {
    // The single prefix byte holds lengths up to 127. From 128 on the format needs more length
    // bytes, which Writer::Str produces.
    Bytes out(s.size() + 1);
    out[0] = static_cast<uint8_t>(s.size());
    std::copy(s.begin(), s.end(), out.begin() + 1);
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Returns the offset of the first match at or after from. A miss records a test failure but does
// not stop the test: the result is then b.size(), which must not be used as an index.
size_t Find(const Bytes& b, const Bytes& pattern, size_t from = 0) {
    const auto it = std::search(b.begin() + static_cast<std::ptrdiff_t>(from), b.end(),
                                pattern.begin(), pattern.end());
    EXPECT_NE(it, b.end()) << "pattern not in the stream";
    return static_cast<size_t>(it - b.begin());
}

int32_t GetI32(const Bytes& b, size_t at) {
    // Each byte is widened to uint32_t before its shift, so a top byte of 0x80 or more is not
    // shifted as a signed int. The bytes F9 FF FF FF give -7.
    return static_cast<int32_t>(uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 |
                                uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24);
}

// Overwrites four bytes in place, low byte first, and leaves the size alone, so offsets taken
// before the call still hold. All four bytes must already exist.
void PutI32(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

Bytes Encode(const PlayerDataSerializeable& record) {
    Bytes out;
    PlayerRecordCodec::Encode(record, out);
    return out;
}

// Gives the fields formulas of their own, so that two swapped members show up in a comparison.
// Character(3) has ID 3, price 300, Health 53, Damage 7.5, Thirst about 0.3, Hunger 96.5 and is
// unlocked, since only even numbers are locked.
PlayerDefaultData Character(int32_t i) {
    return {i,
            100 * i,
            50.0f + static_cast<float>(i),
            2.5f * static_cast<float>(i),
            0.1f * static_cast<float>(i),
            99.5f - static_cast<float>(i),
            i % 2 == 0};
}

// The root integers all differ, so a mix-up among them is visible. Entries go in through Add, so
// capacity and version come from real appends: n = 5 leaves capacity 8 and version 5.
PlayerDataSerializeable RecordWith(int n) {
    PlayerDataSerializeable r;
    r.PlayerGold = 1234;
    r.PlayerCash = -5;
    r.CurrentSelectedPlayer = 1;
    r.SelectedPlayer_temp = 2;
    r.CurrentMode = 3;
    r.isSoundOn = false;
    r.isMusicOn = true;
    r.issoundwithMusic = false;
    for (int i = 0; i < n; ++i) r.PlayerList.Add(Character(i));
    return r;
}

// Floats compared by their bits, so NaN payloads and -0 count.
auto Bits(const PlayerDefaultData& e) {
    return std::tuple{e.ID,
                      e.UnlockPrice,
                      std::bit_cast<uint32_t>(e.Health),
                      std::bit_cast<uint32_t>(e.Damage),
                      std::bit_cast<uint32_t>(e.Thirst),
                      std::bit_cast<uint32_t>(e.Hunger),
                      e.isLocked};
}

void ExpectSameRecord(const PlayerDataSerializeable& a, const PlayerDataSerializeable& b) {
    EXPECT_EQ(a.PlayerGold, b.PlayerGold);
    EXPECT_EQ(a.PlayerCash, b.PlayerCash);
    EXPECT_EQ(a.CurrentSelectedPlayer, b.CurrentSelectedPlayer);
    EXPECT_EQ(a.SelectedPlayer_temp, b.SelectedPlayer_temp);
    EXPECT_EQ(a.CurrentMode, b.CurrentMode);
    EXPECT_EQ(a.isSoundOn, b.isSoundOn);
    EXPECT_EQ(a.isMusicOn, b.isMusicOn);
    EXPECT_EQ(a.issoundwithMusic, b.issoundwithMusic);
    // Capacity and version are part of the stream, the first as the array length and the second as
    // _version, so a round trip has to keep them as well as the entries.
    EXPECT_EQ(a.PlayerList.capacity(), b.PlayerList.capacity());
    EXPECT_EQ(a.PlayerList.version(), b.PlayerList.version());
    // ASSERT leaves this helper when the counts differ, so the loop below does not index past the
    // end of a shorter list. The calling test carries on.
    ASSERT_EQ(a.PlayerList.Count(), b.PlayerList.Count());
    for (int32_t i = 0; i < a.PlayerList.Count(); ++i)
        EXPECT_EQ(Bits(a.PlayerList[i]), Bits(b.PlayerList[i])) << "entry " << i;
}

PlayerDataSerializeable DecodeOrFail(const Bytes& bytes) {
    PlayerDataSerializeable out;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
    // returns a value. After a failure the caller still gets a record and goes on comparing.
    EXPECT_TRUE(PlayerRecordCodec::Decode(bytes, out, &error)) << error;
    return out;
}

// ---- A second writer of the same stream, plain and with knobs ---------------------------
// With the default shape it must write exactly what the codec writes; the knobs produce the
// variations a reader has to accept from another writer of the same format.

struct TestMember {
    std::string_view name;
    // 0 marks a primitive, whose info byte follows later in the stream. 3 marks the list, for
    // which Build writes a type name instead of info.
    uint8_t kind;
    uint8_t info;  // primitive type
};
// Positions in this table are the numbers used in rootOrder and in the switch of Build, so a
// reordering here must be repeated there. The info of PlayerList, at position 2, is not written.
constexpr std::array<TestMember, 9> kRoot{{{"PlayerGold", 0, 8},
                                           {"PlayerCash", 0, 8},
                                           {"PlayerList", 3, 0},
                                           {"CurrentSelectedPlayer", 0, 8},
                                           {"SelectedPlayer_temp", 0, 8},
                                           {"CurrentMode", 0, 8},
                                           {"isSoundOn", 0, 1},
                                           {"isMusicOn", 0, 1},
                                           {"issoundwithMusic", 0, 1}}};
// As with kRoot, positions here match entryOrder and the case labels of the entry switch in Build.
constexpr std::array<TestMember, 7> kEntry{{{"ID", 0, 8},
                                            {"UnlockPrice", 0, 8},
                                            {"Health", 0, 11},
                                            {"Damage", 0, 11},
                                            {"Thirst", 0, 11},
                                            {"Hunger", 0, 11},
                                            {"isLocked", 0, 1}}};
// Build tells these apart by position: 0 is the array reference, 1 the count and 2 the version.
constexpr std::array<std::string_view, 3> kListNames{"_items", "_size", "_version"};

// The defaults reproduce the codec's own layout. Each order array must be a permutation of its
// indexes, because Build uses it for names, types and values alike and does not check it.
struct StreamShape {
    std::array<int, 9> rootOrder{0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::array<int, 3> listOrder{0, 1, 2};
    // Member order of the first entry; a later entry with its own metadata rotates it by
    // its index, so that each full entry has a different layout.
    std::array<int, 7> entryOrder{0, 1, 2, 3, 4, 5, 6};
    // Build writes these ids as given, even when two clash or one is 0; the rejection tests rely
    // on that.
    int32_t rootId = 1, libraryId = 2, listId = 3, arrayId = 4;
    // If set, it needs one id for each entry, since Build indexes it without a check. The same
    // goes for metadataFrom.
    std::vector<int32_t> entryIds;  // default 5, 6, ...
    // A k below the entry's own index gives a readable stream. A later k names metadata that has
    // not been written yet, which one rejection case does on purpose.
    std::vector<int> metadataFrom;  // per entry: -1 = own metadata, k = shares entry k's
    // Copied into the stream as it stands, so the records in it have to cover exactly capacity
    // minus count slots if the stream is to be accepted.
    std::optional<Bytes> nullRecords;  // default: the shortest encoding
    std::string listTypeName = PlayerRecordCodec::ListTypeName();
};

// Appends values to b in the stream's encoding: integers low byte first, floats by their bits,
// strings behind a variable-length byte count.
class Writer {
public:
    Bytes b;
    void U8(uint8_t v) { b.push_back(v); }
    void I32(int32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    void F32(float v) { I32(std::bit_cast<int32_t>(v)); }
    // A reference takes five bytes, the record type and the id. Tests that step through the array
    // slots count on this width.
    void Ref(int32_t id) {
        U8(9);
        I32(id);
    }
    // The length goes out in groups of seven bits, lowest first, with the top bit set on every
    // byte but the last. A length of 123 is the one byte 7B; 300 becomes AC 02.
    void Str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        for (; n >= 0x80; n >>= 7) U8(static_cast<uint8_t>(n | 0x80));
        U8(static_cast<uint8_t>(n));
        b.insert(b.end(), s.begin(), s.end());
    }
};

// Writes the header, library, root, list, array and entries in that order, each object after the
// one that refers to it. A list whose capacity is below its count is not widened here, so callers
// pass lists with room for their entries.
Bytes Build(const PlayerDataSerializeable& r, const StreamShape& shape = {}) {
    const auto& list = r.PlayerList;
    const int n = list.Count();
    const auto entryId = [&](int i) {
        return shape.entryIds.empty() ? 5 + i : shape.entryIds[static_cast<size_t>(i)];
    };
    // By default the first entry carries the member names and types, and each later one points
    // back to it.
    const auto metadataFrom = [&](int i) {
        return shape.metadataFrom.empty() ? (i == 0 ? -1 : 0)
                                          : shape.metadataFrom[static_cast<size_t>(i)];
    };
    Writer w;
    w.U8(0);
    w.I32(shape.rootId);
    w.I32(-1);
    w.I32(1);
    w.I32(0);
    w.U8(12);
    w.I32(shape.libraryId);
    w.Str(PlayerRecordCodec::LibraryName());

    w.U8(5);
    w.I32(shape.rootId);
    w.Str("PlayerDataSerializeable");
    w.I32(9);
    // Names, type kinds, type information and values are four separate runs, not one group per
    // member. All four must follow the same order, or the reader would match a value to the wrong
    // member.
    for (int m : shape.rootOrder) w.Str(kRoot[static_cast<size_t>(m)].name);
    for (int m : shape.rootOrder) w.U8(kRoot[static_cast<size_t>(m)].kind);
    for (int m : shape.rootOrder) {
        if (m == 2)
            w.Str(shape.listTypeName);
        else
            w.U8(kRoot[static_cast<size_t>(m)].info);
    }
    w.I32(shape.libraryId);
    for (int m : shape.rootOrder) {
        switch (m) {
            case 0:
                w.I32(r.PlayerGold);
                break;
            case 1:
                w.I32(r.PlayerCash);
                break;
            case 2:
                // Only a reference stands among the root's values; the list object itself follows
                // as a record of its own.
                w.Ref(shape.listId);
                break;
            case 3:
                w.I32(r.CurrentSelectedPlayer);
                break;
            case 4:
                w.I32(r.SelectedPlayer_temp);
                break;
            case 5:
                w.I32(r.CurrentMode);
                break;
            case 6:
                w.U8(r.isSoundOn);
                break;
            case 7:
                w.U8(r.isMusicOn);
                break;
            case 8:
                w.U8(r.issoundwithMusic);
                break;
        }
    }

    w.U8(4);
    w.I32(shape.listId);
    w.Str(shape.listTypeName);
    w.I32(3);
    for (int m : shape.listOrder) w.Str(kListNames[static_cast<size_t>(m)]);
    // _items is an array of a class, so its type information is a class name and a library id. The
    // other two are 32-bit integers with a single type byte.
    for (int m : shape.listOrder) w.U8(m == 0 ? 4 : 0);
    for (int m : shape.listOrder) {
        if (m == 0) {
            w.Str("PlayerDefaultData[]");
            w.I32(shape.libraryId);
        } else {
            w.U8(8);
        }
    }
    for (int m : shape.listOrder) {
        if (m == 0) w.Ref(shape.arrayId);
        if (m == 1) w.I32(n);
        if (m == 2) w.I32(list.version());
    }

    w.U8(7);
    w.I32(shape.arrayId);
    w.U8(0);
    w.I32(1);
    // The length is the capacity, not the count. The slots beyond the entries are filled by the
    // null records below, and the reader gets the capacity back from here.
    w.I32(list.capacity());
    w.U8(4);
    w.Str("PlayerDefaultData");
    w.I32(shape.libraryId);
    for (int i = 0; i < n; ++i) w.Ref(entryId(i));
    // The shortest record is chosen by the number of empty slots. Five entries in a capacity of 8
    // leave three, written as 0D 03; 513 in 1024 leave 511, written as 0E FF010000; a full array
    // gets no null record.
    const int32_t nulls = list.capacity() - n;
    if (shape.nullRecords) {
        w.b.insert(w.b.end(), shape.nullRecords->begin(), shape.nullRecords->end());
    } else if (nulls == 1) {
        w.U8(10);
    } else if (nulls >= 2 && nulls <= 255) {
        w.U8(13);
        w.U8(static_cast<uint8_t>(nulls));
    } else if (nulls > 255) {
        w.U8(14);
        w.I32(nulls);
    }

    // Remembers the member order of each entry, because an entry that shares metadata has to write
    // its values in the order announced by the entry it points to.
    std::vector<std::array<int, 7>> layouts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& layout = layouts[static_cast<size_t>(i)];
        const int from = metadataFrom(i);
        if (from < 0) {
            for (size_t k = 0; k < 7; ++k)
                layout[k] = shape.entryOrder[(k + static_cast<size_t>(i)) % 7];
            w.U8(5);
            w.I32(entryId(i));
            w.Str("PlayerDefaultData");
            w.I32(7);
            for (int m : layout) w.Str(kEntry[static_cast<size_t>(m)].name);
            for (int m : layout) w.U8(kEntry[static_cast<size_t>(m)].kind);
            for (int m : layout) w.U8(kEntry[static_cast<size_t>(m)].info);
            w.I32(shape.libraryId);
        } else {
            // Requires the source entry to have been handled already. For a later one the layout
            // is still all zeros, so ID would be written seven times.
            layout = layouts[static_cast<size_t>(from)];
            // The short form holds just the entry's own id and the id of the entry whose metadata
            // applies, followed directly by the values.
            w.U8(1);
            w.I32(entryId(i));
            w.I32(entryId(from));
        }
        const PlayerDefaultData& e = list[i];
        for (int m : layout) {
            switch (m) {
                case 0:
                    w.I32(e.ID);
                    break;
                case 1:
                    w.I32(e.UnlockPrice);
                    break;
                case 2:
                    w.F32(e.Health);
                    break;
                case 3:
                    w.F32(e.Damage);
                    break;
                case 4:
                    w.F32(e.Thirst);
                    break;
                case 5:
                    w.F32(e.Hunger);
                    break;
                case 6:
                    w.U8(e.isLocked);
                    break;
            }
        }
    }
    w.U8(11);
    return w.b;
}

// Where the backing array's length sits in a stream from the codec.
size_t ArrayLengthAt(const Bytes& b) {
    // The pattern covers the record type, array id 4, one zero byte and rank 1, which makes 1 + 4
    // + 1 + 4 = 10 bytes in front of the length. It therefore fits only streams whose array has id
    // 4.
    return Find(b, Hex("07 04000000 00 01000000")) + 10;
}

// ---- Writing ----------------------------------------------------------------------------

TEST(PlayerRecordCodecEncode, StartsWithHeaderLibraryAndRootClass) {
    const Bytes b = Encode(PlayerDataSerializeable{});
    const std::string& library = PlayerRecordCodec::LibraryName();
    const Bytes expected =
        Cat({Hex("00 01000000 FFFFFFFF 01000000 00000000"), Hex("0C 02000000"), Lps(library),
             Hex("05 01000000 17"), Txt("PlayerDataSerializeable"), Hex("09000000")});
    // Without this check a shorter stream would put the end iterator below past the end of b.
    ASSERT_GE(b.size(), expected.size());
    EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
}

TEST(PlayerRecordCodecEncode, GoldenStreamForOneCharacter) {
    // Only gold, cash and the music switch are set. The other root values in the golden bytes are
    // the record's defaults, such as CurrentMode 1, so changing a default also breaks this test.
    PlayerDataSerializeable r;
    r.PlayerGold = 250;
    r.PlayerCash = -7;
    r.isMusicOn = false;
    r.PlayerList.Add({3, 500, 100.0f, 12.5f, 0.1f, -3.25f, true});

    // The names are spelled out instead of taken from the codec. Build does take them from the
    // codec, so a changed name would pass there and fails here.
    const std::string_view library =
        "Wildpaw.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";  // 67 = 0x43
    const std::string_view listType =
        "System.Collections.Generic.List`1[[PlayerDefaultData, Wildpaw.Game, Version=1.0.0.0, "
        "Culture=neutral, PublicKeyToken=null]]";  // 123 = 0x7B
    const Bytes golden = Cat({
        Hex("00 01000000 FFFFFFFF 01000000 00000000"),  // header: root 1, no headers, 1.0
        Hex("0C 02000000 43"), Txt(library),  // library 2
        Hex("05 01000000 17"), Txt("PlayerDataSerializeable"), Hex("09000000"), Hex("0A"),
        Txt("PlayerGold"), Hex("0A"), Txt("PlayerCash"), Hex("0A"), Txt("PlayerList"), Hex("15"),
        Txt("CurrentSelectedPlayer"), Hex("13"), Txt("SelectedPlayer_temp"), Hex("0B"),
        Txt("CurrentMode"), Hex("09"), Txt("isSoundOn"), Hex("09"), Txt("isMusicOn"), Hex("10"),
        Txt("issoundwithMusic"),
        Hex("00 00 03 00 00 00 00 00 00"),  // type kinds
        Hex("08 08 7B"), Txt(listType), Hex("08 08 08 01 01 01"),  // type information
        Hex("02000000"),  // library 2
        // 250, -7, PlayerList -> object 3, selected 0, browsed 0, mode 1, sound, music, both
        Hex("FA000000 F9FFFFFF 09 03000000 00000000 00000000 01000000 01 00 01"),
        Hex("04 03000000 7B"), Txt(listType), Hex("03000000"),  // the list, object 3
        Hex("06"), Txt("_items"), Hex("05"), Txt("_size"), Hex("08"), Txt("_version"),
        Hex("04 00 00 13"), Txt("PlayerDefaultData[]"), Hex("02000000 08 08"),
        Hex("09 04000000 01000000 01000000"),  // _items -> 4, one entry, one append
        Hex("07 04000000 00 01000000 04000000 04 11"), Txt("PlayerDefaultData"),
        Hex("02000000"),  // array 4: single, rank 1, length 4, of PlayerDefaultData
        Hex("09 05000000 0D 03"),  // slot 0 -> object 5, then three null slots
        Hex("05 05000000 11"), Txt("PlayerDefaultData"), Hex("07000000"),  // entry, object 5
        Hex("02"), Txt("ID"), Hex("0B"), Txt("UnlockPrice"), Hex("06"), Txt("Health"), Hex("06"),
        Txt("Damage"), Hex("06"), Txt("Thirst"), Hex("06"), Txt("Hunger"), Hex("08"),
        Txt("isLocked"), Hex("00 00 00 00 00 00 00  08 08 0B 0B 0B 0B 01  02000000"),
        // 3, 500, 100.0, 12.5, 0.1, -3.25, locked
        Hex("03000000 F4010000 0000C842 00004841 CDCCCC3D 000050C0 01"),
        Hex("0B"),  // message end
    });

    Bytes out = Hex("DE AD BE EF");  // Encode replaces what the buffer held
    PlayerRecordCodec::Encode(r, out);
    EXPECT_EQ(out, golden);
    // Reads the bytes written by hand, so the reader is checked here without depending on the
    // writer.
    ExpectSameRecord(DecodeOrFail(golden), r);
}

TEST(PlayerRecordCodecEncode, BackingArrayCapacityAndNullSlots) {
    struct Case {
        int added;  // entries appended to a new list
        std::optional<int32_t> capacity;  // or a list as read with this capacity
        int32_t expectedLength;
        Bytes expectedNulls;
    };
    // Appending to a new list gives capacities 4, 8, 16 and so on. The rows cover the steps
    // between null records: one empty slot is 0A, 2 to 255 are 0D with a byte, more are 0E with
    // four bytes. For 300 entries, 512 - 300 = 212 = D4.
    const Case cases[] = {
        {0, {}, 0, {}},
        {1, {}, 4, Hex("0D 03")},
        {2, {}, 4, Hex("0D 02")},
        {3, {}, 4, Hex("0A")},
        {4, {}, 4, {}},
        {5, {}, 8, Hex("0D 03")},
        {8, {}, 8, {}},
        {9, {}, 16, Hex("0D 07")},
        {300, {}, 512, Hex("0D D4")},
        {513, {}, 1024, Hex("0E FF010000")},
        {0, 255, 255, Hex("0D FF")},
        {0, 256, 256, Hex("0E 00010000")},
        {2, 7, 7, Hex("0D 05")},
        {3, 2, 3, {}},  // a list claiming less room than it holds is written as full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("added " + std::to_string(c.added) + " capacity " +
                     std::to_string(c.capacity.value_or(-1)));
        PlayerDataSerializeable r = RecordWith(c.added);
        if (c.capacity) {
            r.PlayerList = RecordList<PlayerDefaultData>(
                std::vector<PlayerDefaultData>(r.PlayerList.begin(), r.PlayerList.end()),
                *c.capacity, 9);
        }
        const Bytes b = Encode(r);
        size_t at = ArrayLengthAt(b);
        EXPECT_EQ(GetI32(b, at), c.expectedLength);
        // Steps from the length to the first slot: 4 bytes of length, 18 for the class name with
        // its prefix, then a kind byte and a four-byte library id.
        at += 4 + Lps("PlayerDefaultData").size() + 5;
        for (int i = 0; i < c.added; ++i, at += 5) {
            ASSERT_EQ(b[at], 0x09);
            EXPECT_EQ(GetI32(b, at + 1), 5 + i);
        }
        EXPECT_EQ(Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + c.expectedNulls.size())),
                  c.expectedNulls);
        // The byte after the null records must open the first entry or, in an empty list, end the
        // message. This shows that no further null record follows.
        EXPECT_EQ(b[at + c.expectedNulls.size()], c.added > 0 ? 0x05 : 0x0B);

        const PlayerDataSerializeable back = DecodeOrFail(b);
        // Compared with the written length rather than the original capacity, since the list of
        // three that claimed room for two comes back with 3.
        EXPECT_EQ(back.PlayerList.capacity(), c.expectedLength);
        EXPECT_EQ(back.PlayerList.Count(), c.added);
    }
}

TEST(PlayerRecordCodecEncode, MatchesAnIndependentWriter) {
    // 0 leaves out the entries, 1 has no shared metadata, 2 adds the first shared one, and 5
    // outgrows the first array. 300 takes entry ids past one byte, up to 304.
    for (int n : {0, 1, 2, 5, 300}) {
        SCOPED_TRACE(n);
        const PlayerDataSerializeable r = RecordWith(n);
        EXPECT_EQ(Encode(r), Build(r));
    }
}

TEST(RecordList, GrowsAsTheFormatsListAndNeverOverflows) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // A list with room keeps its capacity, and a full one doubles, starting at 4. Doubling must
    // still make room for the new entry: capacity 1 with three entries would give 2, so 4 is
    // expected. The version goes up by one per append and wraps from the largest value to the
    // smallest.
    const struct {
        int32_t capacity, version, count;  // the list as read
        int32_t capacityAfter, versionAfter;  // after one append
    } cases[] = {
        {0, 0, 0, 4, 1},
        {4, 7, 3, 4, 8},
        {4, 7, 4, 8, 8},
        {1'500'000'000, kMax, 1, 1'500'000'000, std::numeric_limits<int32_t>::min()},
        {kMax, -1, 1, kMax, 0},
        {2, 0, 3, 4, 1},  // a hand-built list that claimed less room than it holds
        {1, 0, 3, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.capacity) + "/" + std::to_string(c.count));
        // Only count entries are created. The capacity is passed as a plain number, which is why
        // rows in the billions are cheap.
        RecordList<PlayerDefaultData> list(
            std::vector<PlayerDefaultData>(static_cast<size_t>(c.count)), c.capacity, c.version);
        list.Add(Character(1));
        EXPECT_EQ(list.capacity(), c.capacityAfter);
        EXPECT_EQ(list.version(), c.versionAfter);
        EXPECT_EQ(list.Count(), c.count + 1);
    }
}

// ---- Round trips ------------------------------------------------------------------------

TEST(PlayerRecordCodecRoundTrip, KeepsEveryField) {
    PlayerDataSerializeable r;
    // The literal 2147483648 does not fit a 32-bit int, so the smallest value is built from two
    // steps that do.
    r.PlayerGold = -2147483647 - 1;
    r.PlayerCash = 2147483647;
    r.CurrentSelectedPlayer = -1;
    r.SelectedPlayer_temp = 4;
    r.CurrentMode = 0;
    r.isSoundOn = false;
    r.isMusicOn = true;
    r.issoundwithMusic = false;
    // A NaN with payload bits of its own. A codec that replaced it with a standard NaN would lose
    // them, and Bits would show the difference.
    const float nan = std::bit_cast<float>(0x7FC01234u);
    // Negative zero, a subnormal number and infinity are included because ordinary float handling
    // can change or hide them. Capacity 10 does not occur in the growth 4, 8, 16, and version -17
    // does not match five appends, so both can only come back from the stream.
    r.PlayerList = RecordList<PlayerDefaultData>(
        {{-42, 0, 0.1f, -0.0f, 1e-40f, std::numeric_limits<float>::infinity(), true},
         {7, -900, 100.0f, nan, -3.5f, 33.25f, false},
         Character(3),
         Character(4),
         Character(5)},
        10, -17);  // capacity and counter as if read from an older file

    ExpectSameRecord(DecodeOrFail(Encode(r)), r);
}

TEST(PlayerRecordCodecRoundTrip, HugeCapacityIsKeptWithoutAllocatingItsSlots) {
    PlayerDataSerializeable r = RecordWith(0);
    r.PlayerList = RecordList<PlayerDefaultData>({Character(1)}, 1'000'000'000, 3);
    const Bytes b = Encode(r);
    // The 999,999,999 empty slots fit in one null record of five bytes, so the stream stays small
    // however large the capacity is.
    EXPECT_LT(b.size(), 1000u);
    ExpectSameRecord(DecodeOrFail(b), r);
}

// ---- Reading what another writer may vary -----------------------------------------------

TEST(PlayerRecordCodecDecode, AcceptsWhatAnotherWriterMayVary) {
    struct Case {
        const char* name;
        std::function<void(StreamShape&)> shape;
        int entries = 5;
    };
    // Each case changes the layout but not the record, so decoding must give the same result as
    // the default stream. The null mix 0A, 0E 01000000 and 0D 01 covers one slot each, the three
    // that five entries leave in eight. The type name of 300 characters needs a length prefix of
    // two bytes.
    const Case cases[] = {
        {"members of every class in another order",
         [](StreamShape& s) {
             s.rootOrder = {8, 2, 6, 0, 4, 1, 7, 3, 5};
             s.listOrder = {2, 0, 1};
             s.entryOrder = {6, 3, 0, 5, 1, 4, 2};
         }},
        {"other object and library ids, entries not ascending",
         [](StreamShape& s) {
             // Ids need to be distinct and not zero, but they may be negative and come in any
             // order.
             s.rootId = 40, s.libraryId = 9, s.listId = 7, s.arrayId = -3;
             s.entryIds = {100, 90, 11, 1000, 12};
         }},
        {"later entries repeat their own metadata or share any earlier one's",
         [](StreamShape& s) {
             s.entryOrder = {6, 5, 4, 3, 2, 1, 0};
             // Entries 0, 1 and 4 write their own metadata, rotated by their index: entry 1 uses 5
             // 4 3 2 1 0 6 and entry 4 uses 2 1 0 6 5 4 3. Entry 2 follows entry 1, and entry 3
             // follows entry 0. A reader that kept only the latest layout would misread entry 3.
             s.metadataFrom = {-1, -1, 1, 0, -1};
         }},
        {"null slots as any mix of null records",
         [](StreamShape& s) { s.nullRecords = Hex("0A 0E 01000000 0D 01"); }},
        {"a long list type name of another text",
         [](StreamShape& s) { s.listTypeName = std::string(300, 'L'); }},
        {"no entries, empty list", [](StreamShape&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerDataSerializeable r = RecordWith(c.entries);  // capacity 8: three nulls
        StreamShape shape;
        c.shape(shape);
        ExpectSameRecord(DecodeOrFail(Build(r, shape)), r);
    }
}

// ---- Rejections -------------------------------------------------------------------------

TEST(PlayerRecordCodecDecode, RejectsEveryTruncation) {
    // Together the three records put each kind of null record under the cut: two empty slots give
    // 0D, one gives 0A, and the 299 here give 0E.
    PlayerDataSerializeable wide = RecordWith(0);
    wide.PlayerList = RecordList<PlayerDefaultData>({Character(0)}, 300, 1);
    for (const PlayerDataSerializeable& r : {RecordWith(2), RecordWith(3), wide}) {
        const Bytes b = Encode(r);
        // Every proper prefix is tried. The full length is left out because that stream is valid.
        for (size_t n = 0; n < b.size(); ++n) {
            PlayerDataSerializeable out;
            std::string error;
            ASSERT_FALSE(PlayerRecordCodec::Decode({b.data(), n}, out, &error)) << n;
            EXPECT_TRUE(error.find(n == 0 ? "empty" : "truncated") != std::string::npos)
                << n << ": " << error;
        }
    }
}

TEST(PlayerRecordCodecDecode, RejectsStreamsThatDoNotFit) {
    // Two entries (the second shares the first's metadata) in an array of four.
    const Bytes valid = Encode(RecordWith(2));
    // Points at the length byte of the name, so the first letter is at + 1 and the member count at
    // + 24, after 23 letters.
    const size_t rootClass = Find(valid, Lps("PlayerDataSerializeable"));
    const size_t rootKinds = Find(valid, Hex("00 00 03 00 00 00 00 00 00"));
    // The pattern takes in the library id to make the match specific; + 6 skips the type bytes and
    // lands on that id.
    const size_t rootLibrary = Find(valid, Hex("08 08 08 01 01 01 02000000")) + 6;
    // From here gold is at 0, cash at 4, the list reference at 8 with its id at 9, three integers
    // at 13, 17 and 21, and isSoundOn at 25.
    const size_t rootValues = rootLibrary + 4;
    // The reference takes five bytes, so _size is at + 5.
    const size_t listValues = Find(valid, Hex("09 04000000 02000000"));
    const size_t arrayLength = ArrayLengthAt(valid);
    // Skips the length, the kind byte, the prefixed class name and the library id. Each reference
    // is five bytes with its id at + 1, so the second id is at refs + 6, and the null record 0D 02
    // starts at refs + 10 with its count at refs + 11.
    const size_t refs = arrayLength + 4 + 1 + 18 + 4;
    const size_t entry = Find(valid, Hex("05 05000000 11"));
    // The seven type bytes of an entry in member order, so + 2 is Health and + 7 is the library id
    // after them.
    const size_t entryInfo = Find(valid, Hex("08 08 0B 0B 0B 0B 01"));
    // The short form of the second entry, with its own id at + 1 and the metadata id at + 5.
    const size_t second = Find(valid, Hex("01 06000000 05000000"));
    // The message end is the last byte. isLocked is the last member, so end - 1 is the flag of the
    // second entry.
    const size_t end = valid.size() - 1;

    struct Case {
        const char* name;
        std::function<void(Bytes&)> mutate;
        // A fragment that must appear in the error text. It ties each case to its own check, so a
        // stream refused for some other reason does not pass.
        const char* error;
    };
    const Case cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }, "empty"},
        {"not a stream header", [](Bytes& b) { b[0] = 0x01; }, "record type 0x01 at byte 0"},
        {"stream version 2.0", [](Bytes& b) { PutI32(b, 9, 2); }, "version"},
        {"no library record", [](Bytes& b) { b[17] = 0x05; }, "record type 0x05 at byte 17"},
        {"library name length longer than five bytes",
         [](Bytes& b) {
             // Byte 22 is the length of the library name, after the 17 header bytes, a type byte
             // and a four-byte id. Five bytes of FF all say that another one follows, more than a
             // length may have.
             b[22] = 0xFF;
             b.insert(b.begin() + 23, {0xFF, 0xFF, 0xFF, 0xFF});
         },
         "string length"},
        {"library name of 2^31-1 bytes",
         [](Bytes& b) {
             // FF FF FF FF 07 is a well-formed length: four groups of seven bits and three more
             // bits make 2^31 - 1. What fails is the data, which ends long before that.
             b[22] = 0xFF;
             b.insert(b.begin() + 23, {0xFF, 0xFF, 0xFF, 0x07});
         },
         "truncated"},
        {"header names another root", [](Bytes& b) { PutI32(b, 1, 7); }, "root"},
        {"wrong root class name", [&](Bytes& b) { b[rootClass + 1] = 'Q'; }, "class"},
        {"root member count 2^31-1", [&](Bytes& b) { PutI32(b, rootClass + 24, 0x7FFFFFFF); },
         "member count"},
        {"root member count -2^31",
         [&](Bytes& b) { PutI32(b, rootClass + 24, std::numeric_limits<int32_t>::min()); },
         "member count"},
        {"root member missing", [&](Bytes& b) { PutI32(b, rootClass + 24, 8); },
         "member issoundwithMusic missing"},
        {"unknown root member", [&](Bytes& b) { b[Find(b, Txt("PlayerCash")) + 9] = 'H'; },
         "unknown member \"PlayerCasH\""},
        {"root member repeated",
         [&](Bytes& b) {
             const std::string_view gold = "Gold";
             // Overwriting Cash from the seventh letter on turns PlayerCash into PlayerGold. Both
             // have ten letters, so the length prefix stays right and only the repetition is
             // wrong.
             std::copy(gold.begin(), gold.end(), b.begin() + Find(b, Txt("PlayerCash")) + 6);
         },
         "member PlayerGold repeated"},
        {"PlayerGold as Single", [&](Bytes& b) { b[rootKinds + 9] = 0x0B; },
         "member PlayerGold has the wrong type"},
        {"PlayerList as a class", [&](Bytes& b) { b[rootKinds + 2] = 0x04; },
         "member PlayerList has the wrong type"},
        {"root library not declared", [&](Bytes& b) { PutI32(b, rootLibrary, 3); }, "library id 3"},
        {"isSoundOn is 2", [&](Bytes& b) { b[rootValues + 25] = 2; }, "boolean 0x02"},
        {"PlayerList refers to the array", [&](Bytes& b) { PutI32(b, rootValues + 9, 4); },
         "PlayerList refers to object 4"},
        {"_items of another class", [&](Bytes& b) { b[Find(b, Txt("PlayerDefaultData[]"))] = 'p'; },
         "member _items has the wrong type"},
        {"_items in an undeclared library",
         [&](Bytes& b) {
             // Everything else moves to library 9, the list's element type stays in 2.
             for (size_t at : {size_t{18}, rootLibrary, arrayLength + 23, entryInfo + 7})
                 PutI32(b, at, 9);
         },
         "library id 2"},
        {"_size 2^31-1", [&](Bytes& b) { PutI32(b, listValues + 5, 0x7FFFFFFF); },
         "does not hold _size"},
        {"_size negative", [&](Bytes& b) { PutI32(b, listValues + 5, -1); }, "_size -1"},
        {"_size below the references", [&](Bytes& b) { PutI32(b, listValues + 5, 1); },
         "more references than _size"},
        {"_size above the references", [&](Bytes& b) { PutI32(b, listValues + 5, 3); },
         "before 3 references"},
        {"array of rank 2", [&](Bytes& b) { PutI32(b, arrayLength - 4, 2); }, "single-dimensional"},
        {"array length 1e9 without the null slots",
         [&](Bytes& b) { PutI32(b, arrayLength, 1'000'000'000); }, "record type 0x05"},
        {"array of another element class", [&](Bytes& b) { b[arrayLength + 6] = 'Q'; }, "class"},
        {"dangling reference", [&](Bytes& b) { PutI32(b, refs + 1, 99); },
         "the array refers to 99"},
        {"references out of list order",
         [&](Bytes& b) {
             // Swaps the two ids while the entry records stay in the order 5, 6, so the first
             // record no longer matches the first slot.
             PutI32(b, refs + 1, 6);
             PutI32(b, refs + 6, 5);
         },
         "entry 0"},
        {"same entry referenced twice", [&](Bytes& b) { PutI32(b, refs + 6, 5); }, "twice"},
        {"reference to the root", [&](Bytes& b) { PutI32(b, refs + 6, 1); }, "non-entry"},
        {"null slot before the last reference",
         [&](Bytes& b) {
             const auto at = b.begin() + static_cast<std::ptrdiff_t>(refs);
             // Moves the two-byte null record in front of the second reference. The slot total
             // remains four, so only the order is wrong.
             std::rotate(at + 5, at + 10, at + 12);
         },
         "before 2 references"},
        {"null slots overrun the array", [&](Bytes& b) { b[refs + 11] = 3; }, "covers 3 of 2"},
        {"null record of no slots", [&](Bytes& b) { b[refs + 11] = 0; }, "covers 0 of 2"},
        {"wrong entry class name", [&](Bytes& b) { b[entry + 6] = 'Q'; }, "class"},
        {"entry member count 2^31-1", [&](Bytes& b) { PutI32(b, entry + 6 + 17, 0x7FFFFFFF); },
         "member count"},
        {"Health as Int32", [&](Bytes& b) { b[entryInfo + 2] = 0x08; },
         "member Health has the wrong type"},
        {"entry shares the root's metadata", [&](Bytes& b) { PutI32(b, second + 5, 1); },
         "metadata id 1"},
        {"entry shares its own metadata", [&](Bytes& b) { PutI32(b, second + 5, 6); },
         "metadata id 6"},
        {"isLocked is 2", [&](Bytes& b) { b[end - 1] = 2; }, "boolean 0x02"},
        {"no message end", [&](Bytes& b) { b[end] = 0x0A; }, "record type 0x0A"},
        {"a byte after the message end", [](Bytes& b) { b.push_back(0x0B); },
         "1 bytes after the message end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy. The offsets were taken from valid and would be off
        // after a case that inserts or removes bytes.
        Bytes b = valid;
        c.mutate(b);
        PlayerDataSerializeable out;
        // A value that differs from the 1234 in the stream, so an early write to out by a failing
        // read would be noticed.
        out.PlayerGold = 4242;
        std::string error;
        EXPECT_FALSE(PlayerRecordCodec::Decode(b, out, &error));
        EXPECT_TRUE(error.find(c.error) != std::string::npos) << error;
        EXPECT_EQ(out.PlayerGold, 4242) << "a failed read must leave the record alone";
    }
}

TEST(PlayerRecordCodecDecode, RejectsLayoutsOnlyAnotherWriterCouldProduce) {
    const PlayerDataSerializeable r = RecordWith(5);
    struct Case {
        const char* name;
        std::function<void(StreamShape&)> shape;
        const char* error;
    };
    const Case cases[] = {
        {"entry shares the metadata of a later entry",
         [](StreamShape& s) {
             // Entry 1 points to entry 2, whose id is 5 + 2 = 7. That record comes later in the
             // stream, so its metadata is still unknown when entry 1 is read.
             s.metadataFrom = {-1, 2, -1, 0, 0};
         },
         "metadata id 7"},
        {"list object is the root", [](StreamShape& s) { s.listId = 1; }, "PlayerList"},
        {"object id 0", [](StreamShape& s) { s.arrayId = 0; }, "object id 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamShape shape;
        c.shape(shape);
        PlayerDataSerializeable out;
        std::string error;
        EXPECT_FALSE(PlayerRecordCodec::Decode(Build(r, shape), out, &error));
        EXPECT_TRUE(error.find(c.error) != std::string::npos) << error;
    }
}

}  // namespace
