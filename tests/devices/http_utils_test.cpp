/*
 * Runs the HTTP helpers against a server on the loopback interface and checks how they report
 * success, error answers, time-outs, size limits, redirects and unusable addresses. Each test
 * registers its paths first, then fetches them with the short limits from quick(), and reads the
 * outcome from the returned struct, as failures are not thrown. The body helper counts an error
 * status as a failure, whereas the content-type helper counts it as a response.
 */
#include "devices/http_utils.h"

#include "support/local_http_server.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Skorvan {
namespace {

using testing::local_http_server;
using namespace std::chrono_literals;

class HttpGetBody : public ::testing::Test {
protected:
    // Runs once before the first test of a suite, so the variables are gone before any request is
    // made. Both suites share this fixture, and clearing a variable twice does no harm.
    static void SetUpTestSuite()
    {
        // A proxy from the environment would send the loopback requests elsewhere.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy", "no_proxy", "NO_PROXY"}) {
            ::unsetenv(name);
        }
    }

    // Limits small enough that a hanging request ends within three seconds and a body of 1001
    // bytes is already too big. Tests that need a shorter wait change their own copy.
    http_get_options quick() const
    {
        http_get_options options;
        options.connect_timeout = 2000ms;
        options.total_timeout = 3000ms;
        options.max_body_bytes = 1000;
        return options;
    }

    // gtest builds a new fixture for each test, so paths added in one test do not exist in
    // another.
    local_http_server server;
};

TEST_F(HttpGetBody, ReturnsTheBodyOfASuccessfulAnswer)
{
    server.add("/stock", {200, "in stock: 12", {}, false, true});
    const auto result = http_utils::http_get_body(server.url("/stock"), quick());
    EXPECT_TRUE(result.success) << result.error;
    EXPECT_EQ(result.status_code, 200);
    EXPECT_EQ(result.body, "in stock: 12");
    EXPECT_TRUE(result.error.empty());
}

TEST_F(HttpGetBody, TheAwaitableFormFetchesOffTheCallersThread)
{
    server.add("/stock", {200, "in stock: 3", {}, false, true});
    // wait() blocks until the fetch has finished and gives the same kind of result as the direct
    // call.
    const auto result = http_utils::http_get_body_async(server.url("/stock"), quick()).wait();
    EXPECT_TRUE(result.success) << result.error;
    EXPECT_EQ(result.body, "in stock: 3");
}

// The server's page is dropped so that a caller cannot take it for the content asked for. The
// status stays available, and the error text names it.
TEST_F(HttpGetBody, ANotFoundAnswerIsAFailureNotTheErrorPage)
{
    server.add("/missing", {404, "the error page", {}, false, true});
    const auto result = http_utils::http_get_body(server.url("/missing"), quick());
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.status_code, 404);
    EXPECT_TRUE(result.body.empty());
    EXPECT_NE(result.error.find("404"), std::string::npos);
}

TEST_F(HttpGetBody, ASilentServerRunsIntoTheTotalTimeOut)
{
    server.add("/slow", {200, "", {}, true, true});
    auto options = quick();
    // The server accepts the connection but sends no answer, so the connect limit does not help
    // and the total limit has to end the request.
    options.total_timeout = 300ms;
    const auto result = http_utils::http_get_body(server.url("/slow"), options);
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(HttpGetBody, ABodyOverTheCapIsRefusedWithOrWithoutALength)
{
    // One byte over the cap of 1000. With a length the answer can be refused from its headers;
    // without one the bytes have to be counted as they arrive. A body of exactly 1000 still
    // passes, so the cap is inclusive.
    const std::string big(1001, 'x');
    server.add("/big", {200, big, {}, false, true});
    server.add("/big-unsized", {200, big, {}, false, false});
    server.add("/just-fits", {200, std::string(1000, 'y'), {}, false, false});

    for (const char* path : {"/big", "/big-unsized"}) {
        const auto result = http_utils::http_get_body(server.url(path), quick());
        EXPECT_FALSE(result.success) << path;
        EXPECT_TRUE(result.body.empty()) << path;
        // The word "larger" is part of what is checked, so rewording that message breaks this
        // test.
        EXPECT_NE(result.error.find("larger"), std::string::npos) << path << ": " << result.error;
    }
    const auto fits = http_utils::http_get_body(server.url("/just-fits"), quick());
    EXPECT_TRUE(fits.success) << fits.error;
    EXPECT_EQ(fits.body.size(), 1000U);
}

TEST_F(HttpGetBody, RedirectsAreFollowedOnlyToHttpAndOnlyFiveTimes)
{
    server.add("/final", {200, "arrived", {}, false, true});
    server.add("/to-final", {302, "", {"Location: " + server.url("/final")}, false, true});
    server.add("/to-file", {302, "", {"Location: file:///etc/hostname"}, false, true});
    server.add("/to-ftp", {302, "", {"Location: ftp://127.0.0.1/x"}, false, true});
    // Points at itself, so just a limit on the number of redirects can end it.
    server.add("/loop", {302, "", {"Location: " + server.url("/loop")}, false, true});

    const auto followed = http_utils::http_get_body(server.url("/to-final"), quick());
    EXPECT_TRUE(followed.success) << followed.error;
    EXPECT_EQ(followed.body, "arrived");

    // The empty body matters as much as the failure: had the file redirect been followed, the
    // content of a local file could have come back as the answer.
    for (const char* path : {"/to-file", "/to-ftp", "/loop"}) {
        const auto refused = http_utils::http_get_body(server.url(path), quick());
        EXPECT_FALSE(refused.success) << path;
        EXPECT_TRUE(refused.body.empty()) << path;
    }
}

TEST_F(HttpGetBody, OtherSchemesAndBadAddressesFailWithoutThrowing)
{
    // An unsupported scheme, a malformed address and an empty one all take the same path: success
    // is false and error says why. An exception would fail the test.
    for (const char* uri : {"file:///etc/hostname", "ftp://127.0.0.1/", "not a url", ""}) {
        const auto result = http_utils::http_get_body(uri, quick());
        EXPECT_FALSE(result.success) << uri;
        EXPECT_FALSE(result.error.empty()) << uri;
    }
}

using HttpGetContentType = HttpGetBody;

TEST_F(HttpGetContentType, ReportsTheTypeOfAnyResponseAndKeepsNoBody)
{
    server.add("/peony.png", {200, std::string(5000, 'p'), {"Content-Type: image/png"}, false, true});
    server.add("/missing.html", {404, "gone", {"Content-Type: text/html"}, false, true});
    server.add("/plain", {200, "", {}, false, true});
    server.add("/to-png", {302, "", {"Location: " + server.url("/peony.png")}, false, true});

    // Larger than the body cap: a probe reads no body, so the cap plays no part.
    const auto image = http_utils::http_get_content_type(server.url("/peony.png"), quick());
    EXPECT_TRUE(image.responded) << image.error;
    EXPECT_EQ(image.status_code, 200);
    EXPECT_EQ(image.content_type, "image/png");

    // responded means that an answer arrived, not that it was a good one; callers that care must
    // look at status_code.
    const auto missing = http_utils::http_get_content_type(server.url("/missing.html"), quick());
    EXPECT_TRUE(missing.responded) << "an error page is still an answer";
    EXPECT_EQ(missing.status_code, 404);
    EXPECT_EQ(missing.content_type, "text/html");

    // An answer without a Content-Type header gives an empty type, so an empty type alone does not
    // mean that the request failed.
    const auto untyped = http_utils::http_get_content_type(server.url("/plain"), quick());
    EXPECT_TRUE(untyped.responded) << untyped.error;
    EXPECT_EQ(untyped.content_type, "");

    // The type comes from the page at the end of the redirect, not from the 302 answer itself.
    const auto redirected = http_utils::http_get_content_type_async(server.url("/to-png"), quick()).wait();
    EXPECT_TRUE(redirected.responded) << redirected.error;
    EXPECT_EQ(redirected.content_type, "image/png");
}

// The refused redirect did get a 302 from the server, yet it is reported like no answer at all,
// with status 0, so a nonzero status belongs to a final answer.
TEST_F(HttpGetContentType, NoAnswerRedirectsElsewhereAndOtherSchemesAreNoResponse)
{
    server.add("/slow", {200, "", {}, true, true});
    server.add("/to-file", {302, "", {"Location: file:///etc/hostname"}, false, true});
    auto options = quick();
    // Shortened so that the silent path costs 0.3 seconds instead of 3.
    options.total_timeout = 300ms;
    // The elements are all spelled as std::string because the loop's list needs a single element
    // type, and url() is used beside literals.
    for (const std::string& uri : {server.url("/slow"), server.url("/to-file"), std::string("file:///etc/hostname"),
                                  std::string("/home/user/peony.png"), std::string("not a url")}) {
        const auto result = http_utils::http_get_content_type(uri, options);
        EXPECT_FALSE(result.responded) << uri;
        EXPECT_EQ(result.status_code, 0) << uri;
        EXPECT_FALSE(result.error.empty()) << uri;
    }
}

}  // namespace
}  // namespace Skorvan
