// The stock-link update: reading a stock document, updating the edited material and every
// material against the local test HTTP server, filling the link id, and writing the document.
#include "materials_page_fixture.h"

#include "materials/csv_import_values.h"
#include "materials/stock_link_document.h"
#include "materials/web_address_text.h"
#include "model/atomic_file.h"
#include "support/local_http_server.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using testing::local_http_server;
using testing::materials_page_fixture;
using field = material_editor_field;

std::string document(const std::string& records, int version = 1)
{
    return R"({"version": )" + std::to_string(version) + R"(, "stock_records": [)" + records + "]}";
}

std::string record(const std::string& id, const std::string& level, const std::string& price, int version = 1)
{
    return R"({"version": )" + std::to_string(version) + R"(, "stock_link_id": ")" + id + R"(", "stock_level": )" + level +
           R"(, "unit_price": )" + price + "}";
}

TEST(stock_link_document_test, finds_the_first_usable_record_and_nothing_in_a_bad_document)
{
    struct lookup_case {
        const char* name;
        std::string body;
        const char* id;
        std::optional<double> price;  // none: no record
    };
    const std::vector<lookup_case> cases{
        {"a plain record", document(record("A-1", "12", "2.5")), "A-1", 2.5},
        {"ids match ignoring case", document(record("AB-7", "12", "3")), "ab-7", 3.0},
        {"a version 2 record is passed over for a later version 1", document(record("A", "1", "9", 2) + "," + record("A", "1", "4")), "A", 4.0},
        {"the first match wins", document(record("A", "1", "4") + "," + record("A", "1", "5")), "A", 4.0},
        {"a version 2 document", document(record("A", "1", "4"), 2), "A", std::nullopt},
        {"zero is a price", document(record("A", "0", "0")), "A", 0.0},
        {"a negative price is read as such", document(record("A", "1", "-1")), "A", -1.0},
        {"no such id", document(record("A", "1", "4")), "B", std::nullopt},
        {"a missing price", document(R"({"version": 1, "stock_link_id": "A", "stock_level": 1})"), "A", std::nullopt},
        {"a price as text", document(record("A", "1", R"("4")")), "A", std::nullopt},
        {"a null stock level", document(record("A", "null", "4")), "A", std::nullopt},
        {"a price too large for a double", document(record("A", "1", "1e999")), "A", std::nullopt},
        {"an unusable record before a good one", document(record("A", "null", "4") + "," + record("A", "2", "6")), "A", 6.0},
        {"a record that is no object", document(R"("A", )" + record("A", "1", "4")), "A", 4.0},
        {"an id that is no text", document(R"({"version": 1, "stock_link_id": 7, "stock_level": 1, "unit_price": 1})"), "7", std::nullopt},
        {"records that are no list", R"({"version": 1, "stock_records": {"A": 1}})", "A", std::nullopt},
        {"no records", R"({"version": 1})", "A", std::nullopt},
        {"a version as text", R"({"version": "1", "stock_records": [])" + record("A", "1", "4") + "]}", "A", std::nullopt},
        {"text that is no JSON", "<html>not found</html>", "A", std::nullopt},
        {"cut short", document(record("A", "1", "4")).substr(0, 30), "A", std::nullopt},
        {"JSON that is no record", "[1, 2, 3]", "A", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = stock_link_document::find_record(c.body, c.id);
        ASSERT_EQ(found.has_value(), c.price.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->unit_price, *c.price) << c.name;
        }
    }
}

TEST(stock_link_document_test, the_written_document_has_its_exact_layout)
{
    const std::string written = stock_link_document::write_text({{1, "A-1", 12.0, 2.5}, {1, "B \"2\"", 0.5, 0.0}});
    EXPECT_EQ(written,
              "{\r\n"
              "  \"version\": 1,\r\n"
              "  \"stock_records\": [\r\n"
              "    {\r\n"
              "      \"version\": 1,\r\n"
              "      \"stock_link_id\": \"A-1\",\r\n"
              "      \"stock_level\": 12.0,\r\n"
              "      \"unit_price\": 2.5,\r\n"
              "      \"product_link\": null\r\n"
              "    },\r\n"
              "    {\r\n"
              "      \"version\": 1,\r\n"
              "      \"stock_link_id\": \"B \\\"2\\\"\",\r\n"
              "      \"stock_level\": 0.5,\r\n"
              "      \"unit_price\": 0.0,\r\n"
              "      \"product_link\": null\r\n"
              "    }\r\n"
              "  ]\r\n"
              "}");
    EXPECT_EQ(stock_link_document::write_text({}), "{\r\n  \"version\": 1,\r\n  \"stock_records\": []\r\n}");
    // What the page writes, the update reads.
    EXPECT_EQ(stock_link_document::find_record(written, "b \"2\"")->stock_level, 0.5);
}

TEST(web_address_text_test, a_logged_address_keeps_neither_user_info_nor_query)
{
    EXPECT_EQ(web_address_text::for_log("https://user:secret@stock.example:8443/shop/doc.json?key=abc#top"),
              "https://stock.example:8443/shop/doc.json");
    EXPECT_EQ(web_address_text::for_log("http://stock.example?token=1"), "http://stock.example");
    EXPECT_EQ(web_address_text::for_log("abc123"), "abc123");
    EXPECT_TRUE(web_address_text::is_web_address("HTTPS://x"));
    EXPECT_FALSE(web_address_text::is_web_address("https://"));
    EXPECT_FALSE(web_address_text::is_web_address("file:///etc/passwd"));
    EXPECT_TRUE(web_address_text::is_plain_video_id("dQw4w9WgXcQ_-"));
    EXPECT_FALSE(web_address_text::is_plain_video_id("a b"));
    EXPECT_FALSE(web_address_text::is_plain_video_id(""));
}

class stock_link_test : public materials_page_fixture {
protected:
    void link_editor(const std::string& path, const std::string& id)
    {
        type(field::stock_link, server.url(path));
        type(field::stock_link_id, id);
    }

    std::shared_ptr<DataModels::material_item> linked_material(const std::string& guid, const std::string& path,
                                                               const std::string& id)
    {
        auto m = add_material(guid, "PN-" + guid);
        m->set_stock_link(server.url(path));
        m->set_stock_link_id(id);
        m->set_unit_price(7);
        m->set_stock_level(70);
        return m;
    }

    std::string last_dialog_content() const { return dialogs.shown().empty() ? "" : dialogs.shown().back().content; }

    std::string now_text() const { return csv_import_values::date_time_text(wall_clock.now()); }

    local_http_server server;
};

TEST_F(stock_link_test, the_edited_material_takes_the_price_and_stock_of_its_record)
{
    server.add("/stock.json", {200, document(record("LOW", "0", "0") + "," + record("A-1", "12", "2.5")), {}, false, true});
    link_editor("/stock.json", "a-1");
    page.editor_text_changed(field::description, "", false);
    finish(page.stock_link_update_pressed());
    EXPECT_TRUE(dialogs.shown().empty()) << last_dialog_content();
    EXPECT_EQ(view.text(field::unit_price), "2.5");
    EXPECT_EQ(view.text(field::stock_level), "12");
    EXPECT_EQ(view.text(field::stock_link_last_updated), now_text());
    EXPECT_TRUE(page.record_changes_made());

    link_editor("/stock.json", "LOW");
    finish(page.stock_link_update_pressed());
    EXPECT_EQ(view.text(field::unit_price), "0") << "0 is accepted";
    EXPECT_EQ(view.text(field::stock_level), "0");
}

TEST_F(stock_link_test, a_failed_or_refused_update_of_the_edited_material_says_why)
{
    server.add("/doc.json", {200, document(record("PRICE", "1", "-0.5") + "," + record("LEVEL", "-1", "1") + "," +
                                           R"({"version": 1, "stock_link_id": "NOPRICE", "stock_level": 1})"),
                             {}, false, true});
    server.add("/junk", {200, "{not json", {}, false, true});
    server.add("/escape", {302, "", {"Location: file:///etc/passwd"}, false, true});
    struct failing_case {
        const char* path;
        const char* id;
        const char* message;
    };
    for (const auto& c : {failing_case{"/doc.json", "PRICE", "Stock data contains a bad price value."},
                          failing_case{"/doc.json", "LEVEL", "Stock data contains a bad stock level."},
                          failing_case{"/doc.json", "NOPRICE", "Unable to update using stock link."},
                          failing_case{"/doc.json", "ABSENT", "Unable to update using stock link."},
                          failing_case{"/junk", "PRICE", "Unable to update using stock link."},
                          failing_case{"/missing", "PRICE", "Unable to update using stock link."},
                          failing_case{"/escape", "PRICE", "Unable to update using stock link."}}) {
        type(field::unit_price, "9");
        link_editor(c.path, c.id);
        dialogs.script(content_dialog_result::none);
        finish(page.stock_link_update_pressed());
        ASSERT_FALSE(dialogs.shown().empty()) << c.path << " " << c.id;
        EXPECT_EQ(dialogs.shown().back().title, "Update error") << c.id;
        EXPECT_EQ(last_dialog_content(), c.message) << c.path << " " << c.id;
        EXPECT_EQ(page.editor().text(field::unit_price), "9") << c.id << ": the editor is left alone";
        EXPECT_TRUE(view.text(field::unit_price).empty()) << c.id;
    }
}

TEST_F(stock_link_test, an_empty_link_id_or_link_is_marked_at_the_field_only)
{
    finish(page.stock_link_update_pressed());
    EXPECT_EQ(view.errors, std::set<field>{field::stock_link_id}) << "with both empty only the id is marked";
    type(field::stock_link_id, "A");
    finish(page.stock_link_update_pressed());
    EXPECT_EQ(view.errors, std::set<field>{field::stock_link});
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(stock_link_test, updating_every_material_shows_progress_skips_silently_and_fetches_each_link_once)
{
    server.add("/shared.json", {200, document(record("A", "5", "1.5") + "," + record("B", "6", "-2") + "," +
                                              record("D", "8", "3")),
                                {}, false, true});
    auto a = linked_material("guid-a", "/shared.json", "A");
    auto b = linked_material("guid-b", "/shared.json", "B");
    auto c = add_material("guid-c", "PN-c");  // no link
    auto d = linked_material("GUID-D", "/shared.json", "d");
    page.editor_text_changed(field::guid, "guid-d", true);
    database.save_needed = false;

    auto run = page.stock_link_update_materials_pressed();
    EXPECT_FALSE(view.list_commands_enabled);
    EXPECT_FALSE(page.save_material_pressed()) << "the list stays as it is while the run goes on";
    finish(run);

    EXPECT_THAT(view.progress_history, ElementsAre("(hidden)", "0%", "25%", "50%", "75%", "(hidden)"));
    EXPECT_TRUE(view.list_commands_enabled);
    EXPECT_EQ(server.requests("/shared.json"), 1U);
    EXPECT_EQ(a->unit_price(), 1.5);
    EXPECT_EQ(a->stock_level(), 5.0);
    EXPECT_EQ(a->stock_link_last_updated(), now_text());
    EXPECT_EQ(b->unit_price(), 7.0) << "a negative price keeps every value";
    EXPECT_EQ(b->stock_link_last_updated(), "");
    EXPECT_EQ(d->unit_price(), 3.0);
    EXPECT_EQ(view.text(field::unit_price), "3") << "the edited material's texts follow (guid ignoring case)";
    EXPECT_EQ(view.text(field::stock_link_last_updated), now_text());
    EXPECT_TRUE(page.record_changes_made());
    EXPECT_TRUE(database.save_needed);
    EXPECT_TRUE(dialogs.shown().empty());
    (void)c;
}

TEST_F(stock_link_test, an_update_of_every_material_that_finds_nothing_changes_nothing)
{
    linked_material("a", "/gone.json", "A");
    finish(page.stock_link_update_materials_pressed());
    EXPECT_FALSE(database.save_needed);
    EXPECT_FALSE(page.record_changes_made());
    EXPECT_EQ(database.material_items[0]->unit_price(), 7.0);
}

TEST_F(stock_link_test, filling_the_link_id_asks_before_overwriting)
{
    type(field::part_number, "PN-9");
    type(field::supplier_part_number, "SPN-9");
    type(field::manuf_part_number, "MPN-9");
    page.editor_text_changed(field::description, "", false);
    finish(page.stock_link_id_set_from_pn_pressed());
    EXPECT_EQ(view.text(field::stock_link_id), "PN-9");
    EXPECT_TRUE(dialogs.shown().empty()) << "an empty box is filled without asking";

    dialogs.script(content_dialog_result::none);
    finish(page.stock_link_id_set_from_spn_pressed());
    EXPECT_EQ(view.text(field::stock_link_id), "PN-9");
    EXPECT_EQ(dialogs.shown().back().content, "Stock link ID already set, overwrite?");
    EXPECT_EQ(dialogs.shown().back().default_button, content_dialog_button::close);

    dialogs.script(content_dialog_result::primary);
    finish(page.stock_link_id_set_from_mpn_pressed());
    EXPECT_EQ(view.text(field::stock_link_id), "MPN-9");
    dialogs.script(content_dialog_result::primary);
    finish(page.stock_link_id_set_from_guid_pressed());
    EXPECT_EQ(view.text(field::stock_link_id), page.editor().text(field::guid));
}

TEST_F(stock_link_test, writing_the_stock_document_uses_the_stored_values_of_linked_materials)
{
    auto a = add_material("a", "PN-a");
    a->set_stock_link_id("A-1");
    a->set_stock_level(12);
    a->set_unit_price(2.5);
    add_material("b", "PN-b");  // no link id: not written
    type(field::unit_price, "99");  // the editor plays no part
    const auto target = data_folder / "stock_link.json";
    pickers.script_save(target);
    dialogs.script(content_dialog_result::primary);
    finish(page.stock_link_file_write_materials_pressed());

    ASSERT_EQ(pickers.save_requests().size(), 1U);
    EXPECT_EQ(pickers.save_requests()[0].suggested_file_name, "stock_link");
    EXPECT_EQ(pickers.save_requests()[0].file_type_choices.at(0).description, "Skorvan Stock Link file");
    EXPECT_EQ(pickers.save_requests()[0].start_location, picker_start_location::documents_library);
    const auto bytes = atomic_file::read(target);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), stock_link_document::write_text({{1, "A-1", 12.0, 2.5}}));
    EXPECT_EQ(dialogs.shown().back().title, "Stock link file");
    EXPECT_EQ(dialogs.shown().back().content, "Written 1 records.");
    EXPECT_EQ(dialogs.shown().back().primary_button_text, "OK");
}

TEST_F(stock_link_test, a_database_without_link_ids_writes_an_empty_list)
{
    add_material("a", "PN-a");
    const auto target = data_folder / "stock_link.json";
    pickers.script_save(target);
    finish(page.stock_link_file_write_materials_pressed());
    const auto bytes = atomic_file::read(target);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "{\r\n  \"version\": 1,\r\n  \"stock_records\": []\r\n}");
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].content, "Written 0 records.");
    EXPECT_EQ(dialogs.open_count(), 1U) << "the command does not wait for it";
    dialogs.answer_open(content_dialog_result::primary);
}

TEST_F(stock_link_test, a_failed_write_or_a_cancelled_picker)
{
    pickers.script_save(std::nullopt);
    finish(page.stock_link_file_write_materials_pressed());
    EXPECT_TRUE(dialogs.shown().empty());

    pickers.script_save(data_folder / "no such folder" / "stock_link.json");
    dialogs.script(content_dialog_result::none);
    finish(page.stock_link_file_write_materials_pressed());
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].title, "Stock link error");
    EXPECT_EQ(dialogs.shown()[0].content, "Unable to generate the stock link JSON file.");
}

}  // namespace
}  // namespace Skorvan
