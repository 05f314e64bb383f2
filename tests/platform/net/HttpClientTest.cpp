/*
 * Runs real HTTP transfers against a server on the local machine, first through the blocking
 * http_get() and then through HttpClient, with the parsing of retry delays in between. A transfer
 * that fails comes back as a response with error text and no body, while an error status sent by
 * the server is a normal response that is merely not ok(). HttpClient hands its completions to the
 * poster of a PostedQueue, so a callback runs when the test drains that queue, on the draining
 * thread. Destroying the client ends its transfers, and their callbacks are dropped.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

#include "support/LocalHttpServer.h"
#include "support/PostedQueue.h"

namespace {

using wp::HttpRequest;
using wp::HttpResponse;

// Limits short enough for a test run; cases that need others overwrite them afterwards. The body
// cap is 64 * 1024 = 65536 bytes, the number the error texts further down are searched for.
HttpRequest Get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    r.connect_timeout = 2;
    r.total_timeout = 5;
    r.max_body_bytes = std::size_t{64} * 1024;
    return r;
}

TEST(HttpGet, DeliversStatusHeadersAndBodyOfTheFinalResponse) {
    LocalHttpServer server;
    // The length is given because the data starts with a zero byte: built from the pointer alone,
    // the string would be empty.
    const std::string bytes("\x00\x01\xff{}", 5);
    server.serve("/doc", {.status = 200, .headers = {{"X-Kind", "bytes"}}, .body = bytes});
    server.serve("/moved", {.status = 302, .headers = {{"Location", "/doc"}, {"X-Old", "1"}}});

    const HttpResponse r = wp::http_get(Get(server.url("/moved")));
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text(), bytes);
    ASSERT_EQ(r.bytes().size(), 5u);
    // bytes() has to yield unsigned values. The same bits in a signed char would compare as -1 and
    // not as 0xff.
    EXPECT_EQ(r.bytes()[2], 0xff);
    EXPECT_EQ(r.header("x-kind"), "bytes");
    EXPECT_EQ(r.header("X-KIND"), "bytes");
    // The redirect's own headers are not the final response's.
    EXPECT_FALSE(r.header("x-old").has_value());
}

TEST(HttpGet, ErrorStatusIsAResponseNotAnError) {
    LocalHttpServer server;
    server.serve("/busy",
                 {.status = 429, .headers = {{"Retry-After", "120"}}, .body = "slow down"});
    const HttpResponse r = wp::http_get(Get(server.url("/busy")));
    // The two checks are separate matters: an empty error says that the exchange worked, and ok()
    // still turns the 429 down.
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 429);
    EXPECT_EQ(r.header("retry-after"), "120");
}

TEST(HttpGet, FailsWithAnErrorTextAndNoBody) {
    LocalHttpServer server;
    // Answers after 1.5 s, and its case allows 0.5 s in total, so the timeout must strike first.
    server.serve("/slow", {.body = "late", .delay_seconds = 1.5});
    server.serve("/endless", {.endless = true});
    // 100 KiB is 102400 bytes, past the cap of 65536, with a length known in advance. The endless
    // body above has no such length, so its cap can take effect only while data arrives.
    server.serve("/declared-big", {.body = std::string(std::size_t{100} * 1024, 'b')});
    server.serve("/to-file", {.status = 302, .headers = {{"Location", "file:///etc/passwd"}}});
    server.serve("/to-ftp", {.status = 301, .headers = {{"Location", "ftp://127.0.0.1/x"}}});
    server.serve("/loop", {.status = 302, .headers = {{"Location", "/loop"}}});
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::closed_port());

    struct Case {
        const char* name;
        std::string url;
        double total_timeout;
        const char* error_contains;
    };
    const std::vector<Case> cases = {
        {"slow server past the total timeout", server.url("/slow"), 0.5, "timed out"},
        {"body that never ends", server.url("/endless"), 20, "larger than 65536 bytes"},
        {"declared length past the cap", server.url("/declared-big"), 5, "larger than 65536"},
        {"redirect to file://", server.url("/to-file"), 5, "not supported"},
        {"redirect to ftp://", server.url("/to-ftp"), 5, "not supported"},
        {"more than 3 redirects", server.url("/loop"), 5, "redirects"},
        {"connection refused", refused + "/doc", 5, "connect"},
        {"file:// asked directly", "file:///etc/passwd", 5, "only http and https"},
        {"ftp:// asked directly", "ftp://127.0.0.1/", 5, "only http and https"},
        {"no scheme", "127.0.0.1/doc", 5, "only http and https"},
        {"space in the URL", server.url("/a b"), 5, "only http and https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request = Get(c.url);
        request.total_timeout = c.total_timeout;
        const auto start = std::chrono::steady_clock::now();
        const HttpResponse r = wp::http_get(request);
        EXPECT_NE(r.error.find(c.error_contains), std::string::npos) << r.error;
        // The same failure reads the same every time: no "after N ms".
        EXPECT_FALSE(std::regex_search(r.error, std::regex("after [0-9]"))) << r.error;
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.body.empty());
        // The endless body is allowed 20 s, so finishing within 10 shows that the size cap ended
        // it and not the timer.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
    EXPECT_EQ(server.requests("/loop"), 4);  // the first request and three redirects
}

TEST(ParseRetryAfter, ReadsSecondsAndDates) {
    const double now = 1'700'000'000;  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(wp::parse_retry_after("120", now), 120);
    EXPECT_EQ(wp::parse_retry_after(" 0 ", now), 0);
    // Two minutes after `now`, so the date turns into the same 120 as the plain number. A date
    // already past gives 0, whereas text that cannot be read gives no value at all.
    EXPECT_EQ(wp::parse_retry_after("Tue, 14 Nov 2023 22:15:20 GMT", now), 120);
    EXPECT_EQ(wp::parse_retry_after("Mon, 13 Nov 2023 00:00:00 GMT", now), 0);  // past
    EXPECT_FALSE(wp::parse_retry_after("soon", now).has_value());
    EXPECT_FALSE(wp::parse_retry_after("-5", now).has_value());
    EXPECT_FALSE(wp::parse_retry_after("", now).has_value());
}

TEST(HttpClient, CompletesOnTheThreadThatDrainsThePostedQueue) {
    LocalHttpServer server;
    server.serve("/doc", {.body = "hello"});
    PostedQueue main_thread;
    wp::HttpClient client(main_thread.poster());

    std::vector<std::string> bodies;
    std::thread::id ran_on;
    client.get(Get(server.url("/doc")), [&](const HttpResponse& r) {
        bodies.push_back(r.body);
        ran_on = std::this_thread::get_id();
    });
    client.get(Get("file:///etc/passwd"),
               [&](const HttpResponse& r) { bodies.push_back(r.error); });
    EXPECT_EQ(client.in_flight(), 2);
    ASSERT_TRUE(main_thread.drain_until([&] { return bodies.size() == 2; }));
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    EXPECT_EQ(client.in_flight(), 0);
    // Searched for instead of read at a fixed index, since the two completions may arrive in
    // either order.
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), "hello"), bodies.end());
}

TEST(HttpClient, DestroyingItStopsItsTransfersAndDropsTheirCompletions) {
    LocalHttpServer server;
    server.serve("/endless", {.endless = true});
    PostedQueue main_thread;
    bool completed = false;
    const auto start = std::chrono::steady_clock::now();
    {
        wp::HttpClient client(main_thread.poster());
        HttpRequest endless = Get(server.url("/endless"));
        // A cap of 2^40 bytes and a timeout of 60 s keep both limits out of play, so only the
        // client's destruction can end this transfer.
        endless.max_body_bytes = size_t{1} << 40;
        endless.total_timeout = 60;
        client.get(endless, [&](const HttpResponse&) { completed = true; });
        // Gives the transfer time to get going, so that the destructor meets one under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Runs whatever was posted before or during the destruction. `completed` lives outside the
    // block, so a late callback would still show up in it.
    main_thread.drain();
    EXPECT_FALSE(completed);
}

}  // namespace
