/*
 * Covers the path from a record to a file and back. Saving turns a record into JSON text,
 * enciphers it with RC4, stores it as Base64 and renames a temporary file over the old one;
 * loading undoes this and gives an empty optional when the content cannot be read. Local files go
 * by a bare name in the data folder, where an unreadable one is moved aside; picked files go by
 * path and stay put. The tests compare bytes on disk and folder listings, so a stray temporary or
 * a damaged old file fails them.
 */
#include "model/atomic_file.h"
#include "model/data_file.h"
#include "model/envelope_file_writer.h"
#include "model/rc4.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

constexpr std::string_view test_key = "0123456789abcdefghijkl";
// The parts are the cipher key, the file version and the name of the member that holds the
// payload; the last two show up as file_version and sample_items in the text compared below.
constexpr data_file::wrapper_format sample_format{test_key, 3, "sample_items"};
constexpr std::string_view local_name = "samples.skm";

// A missing name is written as null and read back as missing. shots is 16 bits wide, which is what
// makes 40000 out of range in a case below.
struct sample_item {
    std::optional<std::string> name;
    double weight = 1.0;
    std::int16_t shots = 0;

    // The order of the field calls is the order of the members in the file, which the exact text
    // comparison relies on.
    void write_json(json_writer& out) const { out.field("name", name).field("weight", weight).field("shots", shots); }
    void read_json(json_reader& in) { in.field("name", name).field("weight", weight).field("shots", shots); }
};

using sample_list = std::vector<sample_item>;

sample_list some_items()
{
    return {sample_item{"Comet", 2.0, 1}, sample_item{std::nullopt, 0.1, 25}};
}

std::string contents_of(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, std::string_view text)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and the reader under test finds it whole.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> names_in(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no fixed order, so sorting is needed before lists can be
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

// Items enough for a file of several read pieces (over 3 MB).
sample_list many_items()
{
    sample_list items;
    // An item takes about fifty characters of JSON, so 60000 of them make some 3 MB before Base64
    // adds a third. Weights step by 0.25, which binary holds exactly, and shots stay within 0 to
    // 99.
    for (int i = 0; i < 60000; ++i) {
        items.push_back(sample_item{"Comet " + std::to_string(i), 0.25 * i, static_cast<std::int16_t>(i % 100)});
    }
    return items;
}

// An envelope of many pieces that turns out not to be Base64 far past its first piece.
std::string broken_past_the_first_piece()
{
    std::string text = rc4::encrypt(to_json_text(json_writer().field("file_version", 3).field("sample_items", many_items()).take()), test_key);
    // Swapping one character a thousand from the end keeps the length and leaves the megabytes
    // before it good, so the earlier pieces decode well and a late one fails.
    text[text.size() - 1000] = '!';
    return text;
}

class DataFile : public ::testing::Test {
protected:
    std::filesystem::path local_file() const { return data_ / std::string(local_name); }

    // save_local() and load_local() take a bare name, so this folder has to be the one they
    // resolve it in; local_file() and the listings depend on that.
    testing::temporary_data_folder data_;
};

TEST_F(DataFile, SaveWritesOneLineOfBase64OfTheEncipheredWrapper)
{
    ASSERT_EQ(data_file::save_local(local_name, sample_format, some_items()), 0);
    const std::string text = contents_of(local_file());
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
    EXPECT_EQ(rc4::decrypt(text, test_key),
              R"({"file_version":3,"sample_items":[{"name":"Comet","weight":2.0,"shots":1},{"name":null,"weight":0.1,"shots":25}]})");
}

TEST_F(DataFile, SameRecordSavedTwiceGivesIdenticalBytesAndLoadsBack)
{
    ASSERT_EQ(data_file::save_local(local_name, sample_format, some_items()), 0);
    const std::string first = contents_of(local_file());
    // The second save replaces the first. Equal bytes mean that nothing which varies between
    // saves, such as a time or a random start value, goes into the file.
    ASSERT_EQ(data_file::save_local(local_name, sample_format, some_items()), 0);
    EXPECT_EQ(contents_of(local_file()), first);

    const auto loaded = data_file::load_local<sample_list>(local_name, sample_format);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 2U);
    EXPECT_EQ((*loaded)[0].name, "Comet");
    EXPECT_FALSE((*loaded)[1].name.has_value());
    EXPECT_EQ((*loaded)[1].shots, 25);
    EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{std::string(local_name)});
}

TEST_F(DataFile, SaveCreatesAMissingLocalFolder)
{
    testing::temporary_folder parent;
    testing::scoped_environment nested("SKORVAN_DATA_DIR", (parent / "a" / "b").string());
    EXPECT_EQ(data_file::save_local(local_name, sample_format, some_items()), 0);
    EXPECT_TRUE(data_file::load_local<sample_list>(local_name, sample_format).has_value());
}

TEST_F(DataFile, MissingOrEmptyLocalFileGivesNoneAndIsLeftAlone)
{
    EXPECT_FALSE(data_file::load_local<sample_list>(local_name, sample_format).has_value());
    // An empty file counts as no data, not as an unreadable file, so it keeps its name and nothing
    // is moved aside.
    write_file(local_file(), "");
    EXPECT_FALSE(data_file::load_local<sample_list>(local_name, sample_format).has_value());
    EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{std::string(local_name)});
}

struct unreadable_case {
    std::string_view why;
    std::string content;
};

class UnreadableLocalFile : public DataFile, public ::testing::WithParamInterface<unreadable_case> {};

TEST_P(UnreadableLocalFile, GivesNoneAfterMovingTheFileAsideIntact)
{
    const std::string& content = GetParam().content;
    write_file(local_file(), content);
    EXPECT_FALSE(data_file::load_local<sample_list>(local_name, sample_format).has_value());
    // The file is renamed, not copied: the folder holds one name, made of the old one,
    // .unreadable- and 15 characters of date and time, 11 + 12 + 15 = 38 in total.
    const auto names = names_in(data_.path());
    ASSERT_EQ(names.size(), 1U);
    const std::string prefix = std::string(local_name) + ".unreadable-";
    EXPECT_EQ(names[0].rfind(prefix, 0), 0U) << names[0];
    EXPECT_EQ(names[0].size(), prefix.size() + std::string_view("YYYYMMDD-HHMMSS").size());
    EXPECT_EQ(contents_of(data_ / names[0]), content);
    // The next save then cannot destroy it.
    EXPECT_EQ(data_file::save_local(local_name, sample_format, some_items()), 0);
    EXPECT_EQ(contents_of(data_ / names[0]), content);
}

// The cases fail at different depths: text that is not Base64, noise from a wrong key, JSON that
// ends early, a fault late in a long file, and a number that does not fit, as 40000 is above
// 32767, the largest signed 16-bit value.
INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableLocalFile,
    ::testing::Values(unreadable_case{"not Base64", "this is not base64!"},
                      unreadable_case{"wrong key", rc4::encrypt(R"({"file_version":3,"sample_items":[]})", "another key")},
                      unreadable_case{"malformed JSON", rc4::encrypt(R"({"file_version":3,"sample_items":[)", test_key)},
                      unreadable_case{"not Base64 past the first piece", broken_past_the_first_piece()},
                      unreadable_case{"integer out of range",
                                      rc4::encrypt(R"({"file_version":3,"sample_items":[{"shots":40000}]})", test_key)}),
    [](const auto& info) {
        std::string name(info.param.why);
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The name given to a file set aside goes down to seconds only, so both loads normally want the
// same one; the second must pick another instead of replacing the first.
TEST_F(DataFile, TwoUnreadableFilesInOneSecondAreBothKept)
{
    write_file(local_file(), "first!");
    EXPECT_FALSE(data_file::load_local<sample_list>(local_name, sample_format).has_value());
    write_file(local_file(), "second!");
    EXPECT_FALSE(data_file::load_local<sample_list>(local_name, sample_format).has_value());
    EXPECT_EQ(names_in(data_.path()).size(), 2U);
}

TEST_F(DataFile, WrapperWithoutPayloadGivesNoneLocallyAndOnImport)
{
    const std::string text = rc4::encrypt(R"({"file_version":3})", test_key);
    write_file(local_file(), text);
    EXPECT_FALSE(data_file::load_local<sample_list>(local_name, sample_format).has_value());
    EXPECT_FALSE(data_file::import_from<sample_list>(local_file(), sample_format).has_value());
    // A null payload reads the same way.
    write_file(local_file(), rc4::encrypt(R"({"file_version":3,"sample_items":null})", test_key));
    EXPECT_FALSE(data_file::import_from<sample_list>(local_file(), sample_format).has_value());
}

TEST_F(DataFile, ExportAndImportRoundTripAndAcceptAByteOrderMark)
{
    const auto picked = data_ / "export.skx";
    ASSERT_EQ(data_file::export_to(picked, sample_format, some_items()), 0);
    auto imported = data_file::import_from<sample_list>(picked, sample_format);
    ASSERT_TRUE(imported.has_value());
    EXPECT_EQ(imported->size(), 2U);

    // The mark goes in front of the Base64 text, outside what was enciphered, so it must be
    // skipped before decoding starts.
    write_file(picked, "\xEF\xBB\xBF" + contents_of(picked));
    imported = data_file::import_from<sample_list>(picked, sample_format);
    ASSERT_TRUE(imported.has_value());
    EXPECT_EQ((*imported)[0].name, "Comet");
}

TEST_F(DataFile, AFileOfManyPiecesReadsBackWholeWithAByteOrderMarkAndLineBreaks)
{
    const auto picked = data_ / "large.skx";
    const sample_list items = many_items();
    ASSERT_EQ(data_file::export_to(picked, sample_format, items), 0);
    const std::string saved = contents_of(picked);
    ASSERT_GT(saved.size(), std::size_t{3} << 20);
    std::string broken = "\xEF\xBB\xBF";
    for (std::size_t at = 0; at < saved.size(); at += 77) {
        // 77 leaves a remainder of one when divided by four, so three out of four breaks fall
        // inside a Base64 group. The last append takes what is left of saved, and a break follows
        // it too.
        broken.append(saved, at, 77).append("\r\n");
    }
    for (const std::string& content : {saved, broken}) {
        write_file(picked, content);
        const auto imported = data_file::import_from<sample_list>(picked, sample_format);
        ASSERT_TRUE(imported.has_value());
        ASSERT_EQ(imported->size(), items.size());
        EXPECT_EQ(imported->back().name, items.back().name);
        EXPECT_EQ(imported->back().weight, items.back().weight);
        EXPECT_EQ((*imported)[12345].shots, items[12345].shots);
    }
}

// A save writes its envelope a piece at a time as its text is made; the file must be the whole
// envelope's bytes, whether the text ends inside a piece, on a piece's edge or just past it.
TEST_F(DataFile, EnvelopeWrittenInPiecesIsTheWholeEnvelope)
{
    constexpr std::size_t piece = data_file::envelope_file_writer::piece_bytes;
    const auto file = data_ / "pieces.sks";
    std::string kept_digits;
    // 1, 2 and 3 bytes give two, one and no padding characters; the sizes around piece cover a
    // text that ends just before, on and just after an edge, and the last one takes four whole
    // pieces and two bytes.
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{100}, piece - 1, piece,
                                   piece + 1, 4 * piece + 2}) {
        std::string text(size, ' ');
        for (std::size_t i = 0; i < size; ++i) {
            text[i] = static_cast<char>(i * 7919 % 251);
        }
        // The writer gets this copy as a mutable span; text stays plain for the comparison with
        // the envelope made in one go.
        std::string enciphered = text;
        data_file::envelope_file_writer envelope(file, test_key, kept_digits);
        for (std::size_t at = 0; at < size; at += piece) {
            ASSERT_TRUE(envelope.write(std::span(enciphered).subspan(at, std::min(piece, size - at)))) << size;
        }
        ASSERT_TRUE(envelope.commit()) << size;
        EXPECT_EQ(contents_of(file), data_file::encode_envelope_text(text, test_key)) << size;
    }
    // A save that stops before its commit (here a piece after the last) leaves the old file and no
    // temporary.
    const std::string before = contents_of(file);
    {
        data_file::envelope_file_writer envelope(file, test_key, kept_digits);
        // A piece shorter than piece_bytes is taken as the last one, so two bytes already end the
        // text. Another write is then a misuse and throws instead of returning false.
        std::string short_piece = "ab";
        ASSERT_TRUE(envelope.write(short_piece));
        EXPECT_THROW(envelope.write(short_piece), std::logic_error);
    }
    EXPECT_EQ(contents_of(file), before);
    EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{"pieces.sks"});
}

TEST_F(DataFile, PiecesJoinIntoTheFileAndAnUncommittedReplacementLeavesTheOldOne)
{
    const auto file = data_ / "old.sks";
    // Views the string without copying, so the string has to live until write() returns; the loop
    // variable and the temporary below both do.
    const auto bytes = [](const std::string& piece) {
        return std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
    };
    {
        atomic_file::replacement replacement(file);
        for (const std::string piece : {"ab", "cd", "e"}) {
            ASSERT_TRUE(replacement.write(bytes(piece)));
        }
        ASSERT_TRUE(replacement.commit());
    }
    EXPECT_EQ(contents_of(file), "abcde");

    {
        // As when the code making the content throws after its first piece.
        atomic_file::replacement replacement(file);
        ASSERT_TRUE(replacement.write(bytes("ab")));
    }
    EXPECT_EQ(contents_of(file), "abcde");
    EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{"old.sks"});
}

TEST_F(DataFile, ImportOfABadPickedFileGivesNoneAndLeavesTheFileAlone)
{
    const auto picked = data_ / "picked.skx";
    // QUJD is well-formed Base64, so it gets past decoding and fails later than the other two. A
    // picked file is not moved aside as an unreadable local one would be.
    for (const std::string_view content : {"", "not base64!", "QUJD"}) {
        write_file(picked, content);
        EXPECT_FALSE(data_file::import_from<sample_list>(picked, sample_format).has_value()) << content;
        EXPECT_EQ(contents_of(picked), content);
    }
    EXPECT_FALSE(data_file::import_from<sample_list>(data_ / "missing.skx", sample_format).has_value());
    EXPECT_FALSE(data_file::import_from<sample_list>(data_.path(), sample_format).has_value());
}

TEST_F(DataFile, ExportIntoAMissingFolderFails)
{
    // Unlike save_local(), an export does not create folders.
    EXPECT_EQ(data_file::export_to(data_ / "no" / "such" / "x.skx", sample_format, some_items()), -1);
}

TEST_F(DataFile, RootRecordsRoundTrip)
{
    const auto picked = data_ / "record.sks";
    ASSERT_EQ(data_file::export_record(picked, test_key, sample_item{"Mine", 3.5, 2}), 0);
    const auto read = data_file::import_record<sample_item>(picked, test_key);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->name, "Mine");
    EXPECT_EQ(read->weight, 3.5);

    ASSERT_EQ(data_file::save_local_record(local_name, test_key, sample_item{"Local", 1.0, 1}), 0);
    EXPECT_EQ(data_file::load_local_record<sample_item>(local_name, test_key)->name, "Local");
}

class InterruptedSave : public DataFile, public ::testing::WithParamInterface<file_write_step> {};

TEST_P(InterruptedSave, LeavesTheOldFileByteIdenticalAndNoTemporary)
{
    ASSERT_EQ(data_file::save_local(local_name, sample_format, some_items()), 0);
    const std::string before = contents_of(local_file());
    sample_list changed = some_items();
    changed.push_back(sample_item{"New", 9.0, 9});
    {
        const file_write_step failing = GetParam();
        // The fault covers one step at a time and ends with this block, so the load at the end
        // runs normally.
        scoped_file_write_fault fault([failing](file_write_step step) { return step == failing; });
        EXPECT_EQ(data_file::save_local(local_name, sample_format, changed), -1);
        EXPECT_EQ(data_file::export_to(data_ / "export.skx", sample_format, changed), -1);
    }
    EXPECT_EQ(contents_of(local_file()), before);
    EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{std::string(local_name)});
    EXPECT_EQ(data_file::load_local<sample_list>(local_name, sample_format)->size(), 2U);
}

// sync_folder is left out since it runs after the rename, when the new file is already in place;
// the next test takes it.
INSTANTIATE_TEST_SUITE_P(EveryStepBeforeTheRename, InterruptedSave,
                         ::testing::Values(file_write_step::create_temporary, file_write_step::write,
                                           file_write_step::sync_file, file_write_step::rename));

TEST_F(DataFile, FailedFolderSyncIsReportedAfterTheNewFileIsInPlace)
{
    scoped_file_write_fault fault([](file_write_step step) { return step == file_write_step::sync_folder; });
    // A result of -1 here does not mean the old file is still there: the rename has happened, and
    // what failed is the step that makes it durable.
    EXPECT_EQ(data_file::save_local(local_name, sample_format, some_items()), -1);
    EXPECT_TRUE(data_file::load_local<sample_list>(local_name, sample_format).has_value());
}

TEST_F(DataFile, ReplacementKeepsTheFilePermissions)
{
    ASSERT_EQ(data_file::save_local(local_name, sample_format, some_items()), 0);
    // A save puts a new file under the old name, so the narrowed permissions survive only if they
    // are carried over to it.
    std::filesystem::permissions(local_file(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_EQ(data_file::save_local(local_name, sample_format, some_items()), 0);
    EXPECT_EQ(std::filesystem::status(local_file()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(LocalFolder, DataDirOverridesXdgWhichOverridesHome)
{
    using testing::scoped_environment;
    scoped_environment home("HOME", std::string("/home/crew"));
    {
        scoped_environment data("SKORVAN_DATA_DIR", std::nullopt);
        scoped_environment xdg("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(data_file::local_folder(), std::filesystem::path("/home/crew/.local/share/skorvan"));
    }
    {
        scoped_environment data("SKORVAN_DATA_DIR", std::nullopt);
        scoped_environment xdg("XDG_DATA_HOME", std::string("/data/xdg"));
        EXPECT_EQ(data_file::local_folder(), std::filesystem::path("/data/xdg/skorvan"));
    }
    {
        scoped_environment data("SKORVAN_DATA_DIR", std::nullopt);
        // A relative XDG_DATA_HOME is ignored and the path under HOME is used.
        scoped_environment xdg("XDG_DATA_HOME", std::string("relative"));
        EXPECT_EQ(data_file::local_folder(), std::filesystem::path("/home/crew/.local/share/skorvan"));
    }
    // This folder is used as it stands, with no skorvan folder added as there is under the XDG
    // path.
    scoped_environment data("SKORVAN_DATA_DIR", std::string("/tmp/mine"));
    scoped_environment xdg("XDG_DATA_HOME", std::string("/data/xdg"));
    EXPECT_EQ(data_file::local_folder(), std::filesystem::path("/tmp/mine"));
}

TEST(Envelope, EmptyTextIsNoRecordAndGarbageThrows)
{
    // Empty text gives a null value, while text that is not Base64 throws json_read_error; the
    // imports tested above turn both into none.
    EXPECT_TRUE(data_file::decode_envelope("", test_key).is_null());
    EXPECT_THROW(data_file::decode_envelope("%%%", test_key), json_read_error);
    EXPECT_EQ(data_file::decode_envelope(data_file::encode_envelope(json{{"a", 1}}, test_key), test_key), (json{{"a", 1}}));
}

}  // namespace
}  // namespace Skorvan
