// With developer diagnostics on, setting a password, the arm lock and radio keys from the control
// unit page writes no password and no key to stderr, in any spelling a log line might use.

#include "unit_pages/unit_page_rigs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace Skorvan {
namespace {

namespace controls = unit_page_controls;
using testing::brannock_page_rig;
using testing::byte_vector;

// Drives the password, arm lock and key controls of one page with stderr captured, then searches
// the captured text for the values that were used. The byte helpers turn a key into the strings to
// search for: hex joins the bytes in one format, and spellings collects the variants. The rig
// lives in an inner scope, so the search also covers what is written while it is torn down.
std::string hex(const byte_vector& bytes, const char* format, const char* separator)
{
    std::string out;
    char digits[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof digits, format, bytes[i]);
        out += (i == 0 ? "" : separator);
        out += digits;
    }
    return out;
}

// Every way a log line could spell the bytes: hex of either case, with or without separators,
// and decimal.
std::vector<std::string> spellings(const byte_vector& bytes)
{
    // Two hex formats with six separators give 12 spellings, and decimal adds 3, so 15 for a key.
    // The bytes 10 and 3 become "0a03" or "0A:03" among others, and "10, 3" in decimal.
    std::vector<std::string> out;
    for (const char* format : {"%02x", "%02X"}) {
        for (const char* separator : {"", " ", "-", ":", ", ", ","}) {
            out.push_back(hex(bytes, format, separator));
        }
    }
    // Decimal has no form without a separator, because unpadded digits run together: 1, 12 and 11,
    // 2 would both read "112".
    for (const char* separator : {" ", ", ", ","}) {
        out.push_back(hex(bytes, "%u", separator));
    }
    return out;
}

TEST(UnitPageSecrets, NoPasswordOrKeyReachesTheDiagnostics)
{
    // Set before the rig exists, so the variable is already in place when the rig makes its
    // debug_log.
    const testing::scoped_environment debug_log_on("SKORVAN_DEBUG_LOG", "1");
    ::testing::internal::CaptureStderr();
    byte_vector file_key;
    byte_vector random_key;
    {
        brannock_page_rig r;
        r.set_sim_status([](auto& s) { s.header.firmware_version = 10; });
        r.poll();
        r.view.type(controls::existing_password, "0000");
        r.view.type(controls::new_password, "Secret4242Pw");
        r.view.type(controls::retype_new_password, "Secret4242Pw");
        r.view.click(controls::password_set_confirm);
        // The running number of dialogs marks the end of each step: 1 after the password, 2 after
        // the arm lock, 4 and 6 after the two keys, 7 after the save. Waiting for it keeps one
        // step from starting while the last is still at work.
        r.run_until([&] { return r.bench.dialogs.shown().size() == 1; });
        r.view.type(controls::arm_unlock_password, "Secret4242Pw");
        r.view.check(controls::arm_unlock_unlocked, true);
        r.view.click(controls::arm_unlock_commit);
        r.run_until([&] { return r.bench.dialogs.shown().size() == 2; });

        file_key = byte_vector{0xA7, 0x3C, 0x5E, 0x91, 0x0B, 0xD4, 0x68, 0xF2, 0x17, 0xC9, 0x44, 0x8E, 0x2A, 0xB3, 0x76, 0xE5};
        const auto key_file = r.bench.folder / "key.skk";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the page can open the file.
        std::ofstream(key_file, std::ios::binary).write(reinterpret_cast<const char*>(file_key.data()), 16);
        r.bench.dialogs.script(content_dialog_result::primary);
        r.bench.pickers.script_open(key_file);
        r.view.click(controls::set_security_key);
        r.run_until([&] { return r.bench.dialogs.shown().size() == 4; });

        // The primary answer above takes the key from the chosen file, the secondary one here
        // draws it from the rig's random source. That source hands out these known bytes, which is
        // what makes the drawn key searchable.
        random_key = r.random.next;
        r.bench.dialogs.script(content_dialog_result::secondary);
        r.view.click(controls::set_security_key);
        r.run_until([&] { return r.bench.dialogs.shown().size() == 6; });
        r.bench.pickers.script_save(r.bench.folder / "saved.skk");
        r.view.click(controls::save_security_key);
        r.run_until([&] { return r.bench.dialogs.shown().size() == 7; });
        EXPECT_EQ(r.bench.last_dialog(), "Key saved / The key has been saved to the file.");
    }
    const std::string diagnostics = ::testing::internal::GetCapturedStderr();

    // Without this check an empty capture would pass all the searches below.
    EXPECT_NE(diagnostics.find("SET PASSWORD"), std::string::npos) << "the diagnostics were captured";
    EXPECT_EQ(diagnostics.find("Secret4242Pw"), std::string::npos);
    EXPECT_EQ(diagnostics.find(hex(byte_vector{'S', 'e', 'c', 'r', 'e', 't'}, "%02x", "")), std::string::npos);
    for (const auto& key : {file_key, random_key}) {
        for (const auto& spelling : spellings(key)) {
            EXPECT_EQ(diagnostics.find(spelling), std::string::npos) << spelling;
        }
    }
}

}  // namespace
}  // namespace Skorvan
