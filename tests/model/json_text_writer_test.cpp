// Records written straight to text must give exactly the bytes of the tree the JSON library dumps:
// files saved either way have to stay interchangeable.

#include "build_settings.h"
#include "model/adjustments_file_format.h"
#include "model/application_settings.h"
#include "model/fire_file_utils.h"
#include "model/json_record.h"
#include "model/length_prefixed_string.h"
#include "model/material_file.h"
#include "model/rc4.h"
#include "model/safety_group_file.h"
#include "model/script_file.h"
#include "model/script_utils.h"

#include "datafiles_fixtures.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::populated_fire_file;
using Skorvan::testing::populated_script;
using Skorvan::testing::temporary_folder;
using Skorvan::testing::text_of;

// Texts the serializer has to escape or repair, and numbers at the edges of their formatting.
script awkward_script()
{
    // The indexes used below need a fixture with at least three sequences, two wiring connections
    // and one site plan item. Smaller arguments here could send those writes past the end.
    script s = populated_script(4, 6);
    s.title = std::string("Caf\xC3\xA9 \"quoted\" back\\slash tab\t new\nline");
    // Each piece is malformed UTF-8 in its own way: FF occurs in no valid text, C3 lacks its
    // second byte, C0 AF is a two-byte form of the slash, and ED A0 80 encodes the surrogate
    // U+D800. Both writers must repair them alike.
    s.location = std::string("lone \xFF, cut \xC3, overlong \xC0\xAF, surrogate \xED\xA0\x80 end");
    // JSON demands escapes for bytes below 20 hex, so 01 and 1F need them while 7F does not. The
    // last four bytes are one valid character and must not be mistaken for damage.
    s.client = std::string("ctl \x01\x1F del \x7F \xF0\x9F\x8E\x86");
    s.show_date_time = std::string();
    s.audio_cue_in = 1e300;
    // An empty text differs from an absent one: the first is written as a pair of quotes, the
    // second as null.
    s.audio_cue_top = -0.0;
    s.timeline_marker_position = 5e-324;
    s.firing_pulse = -1.0 / 3.0;
    // JSON has no number for infinity, so both ways have to settle on the same substitute.
    s.site_plan_width = std::numeric_limits<double>::infinity();
    s.site_plan_length = -std::numeric_limits<double>::infinity();
    // This lies above 2^53, where doubles are no longer one apart. The nearest one is
    // 123456789012345680, so the text must come from the stored double, not from the digits typed
    // here.
    s.sequences[1].positions_initial_time = 123456789012345678.0;
    s.sequences[1].sequence_hint = std::nullopt;
    s.sequences[2].position_names.clear();
    // A null entry beside a valid three-byte character shows that absent and present texts can
    // share one list.
    s.sequences[2].material_guids = {std::nullopt, std::string("\xE2\x82\xAC")};
    s.wiring_connections[0].firing_address = std::numeric_limits<std::int32_t>::min();
    s.wiring_connections[1].cue_terminal = std::numeric_limits<std::int32_t>::max();
    s.ff_id = 65535;
    // 80 is a continuation byte with no lead byte before it, a different fault from the cut
    // sequences above.
    s.site_plan_items[0].font_family = std::string("\x80");
    return s;
}

// Builds a material that mixes ordinary members with a damaged text and a number JSON cannot
// express, for the materials case below.
std::shared_ptr<material_item> some_material()
{
    auto m = std::make_shared<material_item>();
    m->media().add("https://example.com/a.mp4");
    m->set_guid("a");
    // C3 announces a second byte, but 28 is an ordinary opening bracket. The repair must replace
    // the lead byte without losing the bracket.
    m->set_description(std::string("bad \xC3\x28"));
    m->set_unit_price(12.5);
    m->set_predominant_colours({0xFFFF0000U});
    m->set_stock_level(std::numeric_limits<double>::quiet_NaN());
    return m;
}

// Covers a list held by pointer, a null entry inside it and a plain vector of 16-bit numbers.
adjustments_file_format some_adjustments()
{
    adjustments_file_format a;
    a.cue_remap_list = std::make_shared<observable_collection<cue_remap_entry>>();
    auto remap = std::make_shared<cue_remap_entry>();
    remap->set_mapped_from_firing_address(65535);
    remap->set_mapped_to_cue(std::numeric_limits<std::int32_t>::max());
    a.cue_remap_list->add(remap);
    a.cue_remap_list->add(nullptr);
    // The numbers are deliberately unsorted: a writer that reordered them would give other bytes
    // than the tree.
    a.pin_board_firing_address_positions_list = std::vector<std::uint16_t>{3, 1, 2};
    return a;
}

application_settings some_settings()
{
    application_settings settings;
    auto labels = std::make_shared<label_settings>();
    labels->set_label_type("Avery J8165");
    labels->set_top_adj_mm(-1.5);
    settings.labels_settings.add(labels);
    return settings;
}

// Hides the record's type behind two closures that both yield text, so records of unrelated types
// can share one parameterised test.
struct record_case {
    const char* name;
    std::function<std::string()> straight;
    std::function<std::string()> through_tree;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// record_case. Without it a failure would show the raw bytes of the parameter instead of the case
// name.
void PrintTo(const record_case& c, std::ostream* out)
{
    *out << c.name;
}

// The record type has to be named at the call, because it cannot be deduced from a lambda passed
// as a std::function. The maker runs once for each way of writing, so it must give equal records
// every time.
template <class Record>
record_case case_of(const char* name, std::function<Record()> make)
{
    // Both closures hold their own copy of the maker, since they run long after this function has
    // returned.
    return {name, [make] { return json_text_of(make()); }, [make] { return to_json_text(to_json_value(make())); }};
}

class StraightTextWriting : public ::testing::TestWithParam<record_case> {};

TEST_P(StraightTextWriting, GivesTheBytesOfTheDumpedTree)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.straight(), c.through_tree());
}

// The final lambda turns the case name into the test's suffix. GoogleTest accepts letters, digits
// and underscores there and wants each name once, so a new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(
    Records, StraightTextWriting,
    ::testing::Values(
        case_of<script>("populated_script", [] { return populated_script(3, 4); }),
        case_of<script>("awkward_script", awkward_script), case_of<script>("empty_script", [] { return script{}; }),
        case_of<script_file>("script_wrapper",
                             [] {
                                 script_file f;
                                 f.file_version = 2;
                                 f.script_content = awkward_script();
                                 return f;
                             }),
        case_of<fire_file>("populated_fire_file", [] { return *populated_fire_file(40, 0, 2); }),
        case_of<fire_file>("empty_fire_file", [] { return fire_file{}; }),
        case_of<material_file>("materials",
                               [] {
                                   material_file f;
                                   // The null pointer must be kept as an entry of the list in both
                                   // texts, not skipped.
                                   f.material_items = observable_collection<material_item>{some_material(), nullptr};
                                   return f;
                               }),
        case_of<adjustments_file_format>("adjustments", some_adjustments),
        case_of<application_settings>("settings", some_settings),
        case_of<material_safety_group_file>("safety_groups",
                                            [] {
                                                material_safety_group_file f;
                                                f.safety_groups = material_safety_group_file::default_list();
                                                return f;
                                            }),
        case_of<std::vector<std::optional<std::string>>>(
            "texts", [] { return std::vector<std::optional<std::string>>{std::nullopt, "", "\"", "\\", "\x1F", "\xFF"}; }),
        case_of<json>("json_member", [] { return json{{"b", 1}, {"a", {1.5, nullptr, "t\xFF"}}}; })),
    [](const auto& info) { return std::string(info.param.name); });

// The same calls are made on a writer that builds a tree and on one that writes text, so member
// order and separators are compared without a record type around them.
TEST(StraightTextWriting, WriterWithASinkWritesTheMembersOfItsTree)
{
    const script s = awkward_script();
    json_writer tree;
    tree.field("file_version", 2).field("script_content", s).field("none", json());
    const std::string text = json_text_of_members(
        [&](json_writer& out) { out.field("file_version", 2).field("script_content", s).field("none", json()); });
    EXPECT_EQ(text, to_json_text(tree.take()));
    // With no member written, the braces must still be opened and closed.
    EXPECT_EQ(json_text_of_members([](json_writer&) {}), "{}");
}

// Texts are checked for bytes to escape a word at a time: every byte, at every place of a word, of
// a text shorter than a word and of the last word read over the one before, must be told apart as
// the serializer would.
TEST(StraightTextWriting, TextsWithAnyByteAnywhereGiveTheDumpedBytes)
{
    // The lengths lie below, at and just beside 8 and 16, the sizes at which eight-byte steps come
    // out even. At 9, for example, one byte is left over after the first step.
    for (const std::size_t length : {1, 5, 7, 8, 9, 15, 16, 17, 19}) {
        // The counter is an int because an eight-bit one would wrap after 255 and the loop would
        // not end.
        for (int byte = 0; byte < 256; ++byte) {
            for (std::size_t place = 0; place < length; ++place) {
                std::string value(length, 'a');
                value[place] = static_cast<char>(byte);
                // A byte from 80 hex up is invalid alone among letters, so this covers repair as
                // well as escaping. The assertion stops at the first difference instead of
                // reporting up to 24832 of them.
                ASSERT_EQ(json_text_of(value), to_json_text(json(value)))
                    << "byte " << byte << " at " << place << " of " << length;
            }
        }
    }
    EXPECT_EQ(json_text_of(std::string()), "\"\"");
}

TEST(StraightTextWriting, MemberNamesNeedingEscapesGiveTheDumpedBytes)
{
    // One lambda serves both writers, which keeps names and order identical. The names cover no
    // escape, a quote, a control byte and no characters at all.
    const auto write = [](json_writer& out) { out.field("plain", 1).field("quote\"d", 2).field("\x01", 3).field("", 4); };
    json_writer tree;
    write(tree);
    EXPECT_EQ(json_text_of_members(write), to_json_text(tree.take()));
}

TEST(StraightTextWriting, IntegersAtTheirLimitsGiveTheDumpedDigits)
{
    // The smallest 64-bit value has no positive counterpart in its own type, so a writer that
    // simply negates it would overflow. The largest unsigned value does not fit a signed integer
    // either.
    EXPECT_EQ(json_text_of(std::numeric_limits<std::int64_t>::min()), to_json_text(json(std::numeric_limits<std::int64_t>::min())));
    EXPECT_EQ(json_text_of(std::numeric_limits<std::uint64_t>::max()), to_json_text(json(std::numeric_limits<std::uint64_t>::max())));
    EXPECT_EQ(json_text_of(std::int16_t{-1}), "-1");
    // std::uint8_t is usually a character type, so this pins that it is written as a digit and not
    // as a zero byte.
    EXPECT_EQ(json_text_of(std::uint8_t{0}), "0");
    EXPECT_EQ(json_text_of(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// Whole numbers are written without the library's shortest-digits search; every other number still
// goes through it, and the bytes must not tell the two apart.
TEST(StraightTextWriting, FloatingPointNumbersGiveTheDumpedDigits)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The list crowds the places where formatting may change: both sides of 1e15, 2^52, and
    // 9007199254740993, which rounds to 9007199254740992. std::nextafter(1e15, 0.0) is
    // 999999999999999.875, a fraction right below a whole number.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 5.0, 100.0, 30.0, 0.5, -2.25, 1e-7, 0.1,
                                  999999999999999.0, -999999999999999.0, 1e15, -1e15, 1e15 + 2, 123456789012345.0,
                                  4503599627370496.0, 9007199254740993.0, 1e300, -1e300, 5e-324,
                                  std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest(), inf, -inf,
                                  std::numeric_limits<double>::quiet_NaN(), std::nextafter(1e15, 0.0),
                                  std::nextafter(2.0, 3.0), std::nextafter(2.0, 1.0)};
    // The fixed seed makes each run test the same numbers, so a failure can be repeated.
    std::mt19937_64 random(36);
    for (int i = 0; i < 20000; ++i) {
        const int digits = i % 16;
        // The remainder runs from 0 to the power of ten inclusive: with digits at 3 it is 0 to
        // 1000, so the step to one more digit can occur too.
        const auto whole = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(std::pow(10.0, digits) + 1));
        // The minus is applied after the conversion to double. That way a zero becomes -0.0, which
        // negating the integer would lose.
        values.push_back(i % 2 ? static_cast<double>(whole) : -static_cast<double>(whole));
        // Random bits reach all exponents, including subnormals, infinities and NaN, which random
        // whole numbers would not.
        values.push_back(std::bit_cast<double>(random()));
    }
    for (const double value : values) {
        ASSERT_EQ(json_text_of(value), to_json_text(detail::double_to_json(value))) << value;
        // Narrowed to float, 0.1 becomes a slightly different number, so the float way needs its
        // own comparison.
        ASSERT_EQ(json_text_of(static_cast<float>(value)), to_json_text(detail::double_to_json(static_cast<float>(value))))
            << value;
    }
}

// A save hands its text on in pieces as it is made: every piece but the last must be exactly the
// size asked, and the pieces must join into the whole text, whatever the serializer wrote and
// however a value outgrows the room kept beyond a piece.
TEST(StraightTextWriting, TextHandedInPiecesJoinsIntoTheWholeText)
{
    script s = awkward_script();
    // At pieces of 4096 bytes this title alone spans more than 73 of them, and the quote at its
    // end puts an escape after the long plain run.
    s.title = std::string(300000, 't') + "\"";
    // Every byte here is a lead byte without its continuation, so the repair has to work across
    // piece borders too.
    s.location = std::string(200000, '\xC3');
    const auto write = [&s](json_writer& out) { out.field("quote\"d", 1).field("script_content", s); };
    const std::string whole = json_text_of_members(write);
    // Size 1 puts a border after every byte. The last two sizes give one exactly full piece and
    // one piece that stays a byte short.
    for (const std::size_t piece_bytes : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{786432},
                                          whole.size(), whole.size() + 1}) {
        std::vector<std::string> pieces;
        // The buffer starts with old text to prove that the sink does not pass it on.
        std::string buffer = "left from before";
        {
            // The callback copies each piece, because the span is a view of memory it does not
            // own.
            json_text_sink sink(buffer, piece_bytes, [&](std::span<char> piece) { pieces.emplace_back(piece.begin(), piece.end()); });
            json_writer out(sink);
            write(out);
            // The closing brace must be written before finish, which hands on the remainder.
            out.end();
            sink.finish();
        }
        ASSERT_FALSE(pieces.empty());
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // For a text of 10 bytes, pieces of 4 must come as 4, 4, 2 and pieces of 5 as 5, 5.
            // The second case also rules out an empty piece at the end.
            ASSERT_EQ(pieces[i].size() == piece_bytes, i + 1 < pieces.size() || whole.size() % piece_bytes == 0)
                << "piece " << i << " of " << piece_bytes;
            joined += pieces[i];
        }
        ASSERT_EQ(joined, whole) << piece_bytes;
    }
}

// The saves write straight to text; their files must hold what the tree would have written.
TEST(StraightTextWriting, SavedFilesHoldTheTreeText)
{
    temporary_folder folder;
    // Both scripts are saved under the same name, so the second save must also replace the first
    // file completely.
    for (const script& saved : {awkward_script(), populated_script(100, 50)}) {
        ASSERT_EQ(script_utils::save_script(saved, folder / "show.sks"), 0);
        // The expected tree is put together by hand, independently of the saving code, with its
        // members in the order the file stores them.
        json wrapper = {{"file_version", script_file::current_version}, {"script_content", to_json_value(saved)}};
        EXPECT_EQ(rc4::decrypt(text_of(folder / "show.sks"), build_settings::script_file_key), to_json_text(wrapper));
    }

    const auto ff = populated_fire_file(30, 480, 2);
    ff->title = std::string("bad \xC3\x28");
    ASSERT_EQ(fire_file_utils::save_fire_file(*ff, folder / "show.skf"), 0);
    const auto bytes = Skorvan::testing::bytes_of(folder / "show.skf");
    std::size_t at = 0;
    // The fire file starts with a length-prefixed string that holds the encrypted record, unlike
    // the script file, which is decrypted whole. Only this first string is compared.
    const auto envelope = length_prefixed_string::read(bytes, at);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(rc4::decrypt(*envelope, build_settings::fire_file_key), to_json_text(to_json_value(*ff)));
}

}  // namespace
}  // namespace Skorvan::DataModels
