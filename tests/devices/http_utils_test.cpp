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
    static void SetUpTestSuite()
    {
        // A proxy from the environment would send the loopback requests elsewhere.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy", "no_proxy", "NO_PROXY"}) {
            ::unsetenv(name);
        }
    }

    http_get_options quick() const
    {
        http_get_options options;
        options.connect_timeout = 2000ms;
        options.total_timeout = 3000ms;
        options.max_body_bytes = 1000;
        return options;
    }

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
    const auto result = http_utils::http_get_body_async(server.url("/stock"), quick()).wait();
    EXPECT_TRUE(result.success) << result.error;
    EXPECT_EQ(result.body, "in stock: 3");
}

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
    options.total_timeout = 300ms;
    const auto result = http_utils::http_get_body(server.url("/slow"), options);
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(HttpGetBody, ABodyOverTheCapIsRefusedWithOrWithoutALength)
{
    const std::string big(1001, 'x');
    server.add("/big", {200, big, {}, false, true});
    server.add("/big-unsized", {200, big, {}, false, false});
    server.add("/just-fits", {200, std::string(1000, 'y'), {}, false, false});

    for (const char* path : {"/big", "/big-unsized"}) {
        const auto result = http_utils::http_get_body(server.url(path), quick());
        EXPECT_FALSE(result.success) << path;
        EXPECT_TRUE(result.body.empty()) << path;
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
    server.add("/loop", {302, "", {"Location: " + server.url("/loop")}, false, true});

    const auto followed = http_utils::http_get_body(server.url("/to-final"), quick());
    EXPECT_TRUE(followed.success) << followed.error;
    EXPECT_EQ(followed.body, "arrived");

    for (const char* path : {"/to-file", "/to-ftp", "/loop"}) {
        const auto refused = http_utils::http_get_body(server.url(path), quick());
        EXPECT_FALSE(refused.success) << path;
        EXPECT_TRUE(refused.body.empty()) << path;
    }
}

TEST_F(HttpGetBody, OtherSchemesAndBadAddressesFailWithoutThrowing)
{
    for (const char* uri : {"file:///etc/hostname", "ftp://127.0.0.1/", "not a url", ""}) {
        const auto result = http_utils::http_get_body(uri, quick());
        EXPECT_FALSE(result.success) << uri;
        EXPECT_FALSE(result.error.empty()) << uri;
    }
}

}  // namespace
}  // namespace Skorvan
