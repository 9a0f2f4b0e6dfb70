/*
 * Checks how the bridge reads HTTP messages from raw bytes, for requests as well as responses. A
 * request is parsed strictly and then asked for its route, pairing token and app ID, while a
 * response is read leniently and keeps what arrived. Separate checks on partly received bytes tell
 * whether a head or a whole response is there and how many bytes a request will take. Most tests
 * are tables of byte strings with the expected outcome, so a new rule usually needs just another
 * row.
 */
#include "core/bridge/BridgeHttp.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tolvane::bridge {
namespace {

// The expected method, path and body default to empty, so a row for a refused request stops after
// parses.
struct RequestCase {
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string bytes;
    bool parses;
    std::string method = "";
    std::string path = "";
    std::string body = "";
};

class ParseRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ParseRequestTest, ReadsOrRefusesTheRequest) {
    const RequestCase& c = GetParam();
    const auto request = parseRequest(c.bytes);
    ASSERT_EQ(request.has_value(), c.parses);
    // A refused request has nothing to compare, and reading the empty optional below would be
    // undefined.
    if (!request) return;
    EXPECT_EQ(request->method, c.method);
    EXPECT_EQ(request->path, c.path);
    EXPECT_EQ(request->body, c.body);
}

// A head without its blank line is accepted as long as no length is declared; with a
// Content-Length it is refused as incomplete. Repeated lengths are compared as numbers, so 5 and
// +5 agree while 5 and 2 conflict. Words may be parted by any white space, including the no-break
// space (C2 A0 in UTF-8) and the vertical tab (0B). Extra bytes after the declared length are cut
// off: 4 leaves abcd of abcdef.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseRequestTest,
    ::testing::Values(
        RequestCase{"Snapshot", "GET /tolvane.json HTTP/1.1\r\nHost: mac\r\n\r\n", true, "GET", "/tolvane.json"},
        RequestCase{"MethodUpperCased", "get /tolvane.json HTTP/1.1\r\n\r\n", true, "GET", "/tolvane.json"},
        RequestCase{"PartialHeadWithoutBlankLine", "POST /stop HTTP/1.1\r\nX-Tolvane-Token: 1\r\n", true, "POST",
                    "/stop"},
        RequestCase{"SpacesRunTogether", "GET  /stop   HTTP/1.1\r\n\r\n", true, "GET", "/stop"},
        RequestCase{"TabsSeparateWords", "GET\t/tolvane.json\tHTTP/1.1\r\n\r\n", true, "GET", "/tolvane.json"},
        RequestCase{"AnyWhiteSpaceSeparatesWords", "POST\xC2\xA0/stop\x0B HTTP/1.1\r\n\r\n", true, "POST", "/stop"},
        RequestCase{"SingleWord", "GET\r\n\r\n", false}, RequestCase{"SingleWordWithTab", "GET\t\r\n\r\n", false},
        RequestCase{"EmptyRequestLine", "\r\nHost: x\r\n\r\n", false},
        RequestCase{"HeadNotUtf8", "GET /\xff HTTP/1.1\r\n\r\n", false},
        RequestCase{"BodyCutToLength", "POST /launch HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcdef", true, "POST",
                    "/launch", "abcd"},
        RequestCase{"SignedLengthNormalised",
                    "POST /launch HTTP/1.1\r\nContent-Length: 5\r\ncontent-length: +5\r\n\r\nabcde", true, "POST",
                    "/launch", "abcde"},
        RequestCase{"BodyWithoutLengthKept", "POST /launch HTTP/1.1\r\n\r\n{\"appID\":1}", true, "POST", "/launch",
                    "{\"appID\":1}"},
        // A body shorter than its declared length is an incomplete request, never a request.
        RequestCase{"ShortBody", "POST /launch HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc", false},
        RequestCase{"DeclaredLengthWithoutBlankLine", "POST /launch HTTP/1.1\r\nContent-Length: 2\r\n", false},
        RequestCase{"ChunkedBody", "POST /launch HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
                    false},
        RequestCase{"ConflictingLengths",
                    "POST /launch HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 2\r\n\r\nabcde", false},
        RequestCase{"NegativeLength", "POST /launch HTTP/1.1\r\nContent-Length: -1\r\n\r\n", false},
        RequestCase{"UnreadableLength", "POST /launch HTTP/1.1\r\nContent-Length: abc\r\n\r\nabc", false}),
    [](const auto& info) { return info.param.name; });

TEST(BridgeHttpTest, HeaderLinesAreTrimmedAndLowerCased) {
    const auto request = parseRequest(
        "GET / HTTP/1.1\r\nX-A :  b \r\nno colon here\r\n: x\r\nX-A: c\r\nX-TOLVANE-TOKEN: 012345\r\n\r\n");
    ASSERT_TRUE(request);
    // Headers stay a list in order of arrival, repeats included. A line without a colon is
    // dropped, but one that starts with a colon is kept under an empty name.
    const HttpHeaders expected = {{"x-a", "b"}, {"", "x"}, {"x-a", "c"}, {"x-tolvane-token", "012345"}};
    EXPECT_EQ(request->headers, expected);
    // Of repeated headers the last one answers.
    EXPECT_EQ(request->header("x-a"), "c");
    EXPECT_EQ(request->header(""), "x");
    // The token stays text: read as a number it would lose its leading zero. A request without the
    // header gives an empty token, not a failure.
    EXPECT_EQ(request->pairingToken(), "012345");
    EXPECT_EQ(parseRequest("GET / HTTP/1.1\r\n\r\n")->pairingToken(), "");
}

struct RouteCase {
    const char* requestLine;
    BridgeRoute route;
};

class RouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTest, RoutesByMethodAndPath) {
    // The row holds just the request line; the added line end and blank line complete the head.
    const auto request = parseRequest(std::string(GetParam().requestLine) + "\r\n\r\n");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->route(), GetParam().route) << GetParam().requestLine;
}

// The query and the fragment are cut off before the path is compared, and empty pieces in front
// are skipped, so ?/launch still leaves /launch. The method is upper-cased when parsed, but the
// path is compared as written, which is why /Launch is not found. A known path with the wrong
// method is also notFound.
INSTANTIATE_TEST_SUITE_P(Cases, RouteTest,
                         ::testing::Values(RouteCase{"GET /tolvane.json HTTP/1.1", BridgeRoute::snapshot},
                                           RouteCase{"get /tolvane.json?x=1 HTTP/1.1", BridgeRoute::snapshot},
                                           RouteCase{"POST /launch?appid=10 HTTP/1.1", BridgeRoute::launch},
                                           RouteCase{"POST /launch#x HTTP/1.1", BridgeRoute::launch},
                                           RouteCase{"POST ?/launch HTTP/1.1", BridgeRoute::launch},
                                           RouteCase{"POST /stop HTTP/1.1", BridgeRoute::stop},
                                           RouteCase{"POST /benchmark HTTP/1.1", BridgeRoute::benchmark},
                                           RouteCase{"GET /launch HTTP/1.1", BridgeRoute::notFound},
                                           RouteCase{"POST /tolvane.json HTTP/1.1", BridgeRoute::notFound},
                                           RouteCase{"POST /Launch HTTP/1.1", BridgeRoute::notFound}));

struct AppIDCase {
    const char* path;
    std::string body;
    std::optional<std::uint32_t> appID;
};

class RequestedAppIDTest : public ::testing::TestWithParam<AppIDCase> {};

TEST_P(RequestedAppIDTest, QueryFirstThenJsonBody) {
    const AppIDCase& c = GetParam();
    // The length is taken from the body, because a request whose declared length does not match
    // what follows would be refused or cut before the app ID is looked up.
    const std::string bytes = std::string("POST ") + c.path +
                              " HTTP/1.1\r\nContent-Length: " + std::to_string(c.body.size()) + "\r\n\r\n" + c.body;
    const auto request = parseRequest(bytes);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->requestedAppID(), c.appID) << c.path << " " << c.body;
}

// The first usable value wins, and names match in any case. In the query, 0 and x are passed over
// and +7 reads as 7; 4294967296 is one more than 32 bits hold, so it is unusable. Only when the
// query gives nothing is the body read: it must be a JSON object whose value is a whole number or
// a string of digits. An unusable appID there, such as -1, still lets appid answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestedAppIDTest,
    ::testing::Values(AppIDCase{"/launch?appid=570", "", 570}, AppIDCase{"/launch?AppID=570", "", 570},
                      AppIDCase{"/launch?appID=12&appid=x", "", 12}, AppIDCase{"/launch?a=1&APPID=42", "", 42},
                      AppIDCase{"/launch?appid=0&appid=730", "", 730}, AppIDCase{"/launch?appid=+7", "", 7},
                      AppIDCase{"/launch?==appid=9", "", 9}, AppIDCase{"/launch?appid=4294967296", "", std::nullopt},
                      AppIDCase{"/launch?appid=730#frag", "", 730},
                      AppIDCase{"/launch?appid=abc", "{\"appID\": 440}", 440},
                      AppIDCase{"/launch?appid=abc", "{\"appid\": \"77\"}", 77},
                      AppIDCase{"/launch", "{\"appID\": 440.5}", std::nullopt},
                      AppIDCase{"/launch", "{\"appID\": true}", std::nullopt},
                      AppIDCase{"/launch", "{\"appID\": -1, \"appid\": 5}", 5},
                      AppIDCase{"/launch", "[730]", std::nullopt}, AppIDCase{"/launch", "appid=730", std::nullopt},
                      AppIDCase{"/launch", "", std::nullopt}));

TEST(BridgeHttpTest, RequestDocumentKeepsMemberOrder) {
    // The body is the three bytes a, FF and z. Unlike the head, a body need not be UTF-8: the
    // length counts raw bytes, and the FF turns into U+FFFD only in the document.
    const auto request =
        parseRequest("post /launch?appid=730 HTTP/1.1\r\nX-Tolvane-Token: 123456\r\nContent-Length: 3\r\n\r\na\xffz");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->toJson().to_json_string(),
              "{\"method\":\"POST\",\"path\":\"/launch?appid=730\",\"route\":\"launch\",\"pairingToken\":\"123456\","
              "\"requestedAppID\":730,\"headers\":{\"x-tolvane-token\":\"123456\",\"content-length\":\"3\"},"
              "\"bodyText\":\"a\uFFFDz\"}");
    // A missing app ID is written as null, so the member is present in the document either way.
    EXPECT_EQ(parseRequest("GET / HTTP/1.1\r\n\r\n")->toJson().get("requestedAppID")->isNull(), true);
}

// The two flags are independent of parsing: headers is true once the blank line has arrived,
// response once the declared body has arrived as well.
struct CompletenessCase {
    const char* name;
    std::string bytes;
    bool headers;
    bool response;
};

class CompletenessTest : public ::testing::TestWithParam<CompletenessCase> {};

TEST_P(CompletenessTest, HeadAndResponseCompleteness) {
    EXPECT_EQ(hasCompleteHeaders(GetParam().bytes), GetParam().headers);
    EXPECT_EQ(isCompleteResponse(GetParam().bytes), GetParam().response);
}

// Without a readable length a response never counts as complete, since its bytes alone cannot show
// where the body ends. More bytes than declared still count as complete. An unreadable length is
// skipped here and the next one used: x, then 1, needs one byte of body. parseResponse differs, as
// there the last length decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletenessTest,
    ::testing::Values(
        CompletenessCase{"ThreeBytes", "\r\n\r", false, false},
        CompletenessCase{"BlankLineAlone", "\r\n\r\n", true, false},
        CompletenessCase{"WholeBody", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nab", true, true},
        CompletenessCase{"MissingByte", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\na", true, false},
        CompletenessCase{"NineOfTen", "HTTP/1.1 200 OK\r\ncontent-length: 10\r\n\r\n123456789", true, false},
        CompletenessCase{"ElevenOfTen", "HTTP/1.1 200 OK\r\ncontent-length: 10\r\n\r\n12345678901", true, true},
        CompletenessCase{"NoLength", "HTTP/1.1 200 OK\r\n\r\nabc", true, false},
        CompletenessCase{"FirstReadableLengthDecides",
                         "HTTP/1.1 200 OK\r\nContent-Length: x\r\nContent-Length: 1\r\n\r\na", true, true},
        CompletenessCase{"HeadOnly", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n", false, false}),
    [](const auto& info) { return info.param.name; });

TEST(BridgeHttpTest, ParsesResponses) {
    // The reason phrase may be missing; the status is the second word.
    const auto ok = parseResponse("HTTP/1.1 404\r\n\r\n");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 404);
    EXPECT_EQ(ok->body, "");
    // Any whole number that fits is taken as the status, even a negative one. 99999999999 does not
    // fit and fails the whole response.
    EXPECT_EQ(parseResponse("HTTP/1.1 -1 X\r\n\r\n")->status, -1);
    EXPECT_FALSE(parseResponse("HTTP/1.1 OK\r\n\r\n"));
    EXPECT_FALSE(parseResponse("HTTP/1.1 abc OK\r\n\r\n"));
    EXPECT_FALSE(parseResponse("HTTP/1.1 99999999999 OK\r\n\r\n"));
    // A response needs its blank line, whereas a request without a declared length may lack it.
    EXPECT_FALSE(parseResponse("HTTP/1.1 200 OK\r\n"));

    // A byte that is not UTF-8 in a response's head is replaced by U+FFFD; in a request's head it
    // causes a refusal.
    const auto cut = parseResponse("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-\xff: v\r\n\r\nabc");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->body, "ab");
    EXPECT_EQ(cut->toJson().to_json_string(),
              "{\"status\":200,\"headers\":{\"content-length\":\"2\",\"x-\uFFFD\":\"v\"},\"bodyText\":\"ab\"}");
    // A client keeps what arrived of a short body.
    EXPECT_EQ(parseResponse("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n\xff\x01")->toJson().get("bodyText")->as_str(),
              "\uFFFD\x01");
    EXPECT_EQ(parseResponse("HTTP/1.1\t503\tBusy\r\n\r\n")->status, 503);
}

struct ResponseLengthCase {
    const char* name;
    std::string bytes;
    std::string body;

    // GoogleTest finds this function through the argument's type and prints the row by name;
    // without it the struct would be shown as raw bytes.
    friend void PrintTo(const ResponseLengthCase& c, std::ostream* os) { *os << c.name; }
};

class ResponseLengthTest : public ::testing::TestWithParam<ResponseLengthCase> {};

// A response is what a client receives: its last Content-Length decides, and one that does not read leaves the
// body whole. (Requests stay strict: see ParseRequestTest.)
TEST_P(ResponseLengthTest, LastDeclaredLengthDecides) {
    const auto response = parseResponse(GetParam().bytes);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, GetParam().body);
}

// If the last length does not read, an earlier readable one is not used instead: after 2 and then
// x, all six bytes stay. A plus sign is accepted, so +3 leaves abc.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResponseLengthTest,
    ::testing::Values(
        ResponseLengthCase{"RepeatedLastIsShorter",
                           "HTTP/1.1 200 OK\r\nContent-Length: 5\r\ncontent-length: 2\r\n\r\nabcde", "ab"},
        ResponseLengthCase{"RepeatedLastIsLonger",
                           "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabcd", "abc"},
        ResponseLengthCase{"Unreadable", "HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\nabcdef", "abcdef"},
        ResponseLengthCase{"LastUnreadableEarlierNotConsulted",
                           "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: x\r\n\r\nabcdef", "abcdef"},
        ResponseLengthCase{"PlusSign", "HTTP/1.1 200 OK\r\nContent-Length: +3\r\n\r\nabcdef", "abc"}),
    [](const auto& info) { return info.param.name; });

// The expectations for a request whose body may still be on its way. The fields after complete
// matter only when complete is true, as there is no head to inspect otherwise.
struct HeadCase {
    const char* name;
    std::string bytes;
    bool complete;
    bool unreadable;
    bool transferEncoding;
    // Head and declared body together, counted from the first byte. It is empty when no length is
    // declared as well as when the head is unreadable, so the two flags are needed to tell these
    // apart.
    std::optional<std::uint64_t> requestBytes;
};

class RequestHeadTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(RequestHeadTest, TheHeadSaysWhatIsStillToCome) {
    const HeadCase& c = GetParam();
    const auto head = readRequestHead(c.bytes);
    ASSERT_EQ(head.has_value(), c.complete);
    if (!head) return;
    EXPECT_EQ(head->unreadable, c.unreadable);
    EXPECT_EQ(head->transferEncoding, c.transferEncoding);
    EXPECT_EQ(head->requestBytes(), c.requestBytes);
}

// The 20481 case has 21 bytes of request line, 23 of Content-Length line and 2 of blank line, 46
// in all. A chunked request is not unreadable; it sets its own flag and gives no total.
// Conflicting or negative lengths, a lone method and bytes that are not UTF-8 are reported as soon
// as the head is complete, without waiting for a body.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestHeadTest,
    ::testing::Values(
        HeadCase{"NotYetComplete", "POST /launch HTTP/1.1\r\nContent-Length: 4\r\n", false, false, false, {}},
        HeadCase{"NoBody", "GET /tolvane.json HTTP/1.1\r\n\r\n", true, false, false, {}},
        // 44 bytes of head, then the 4 declared ones; what arrived already does not matter.
        HeadCase{"DeclaredLength", "POST /launch HTTP/1.1\r\nContent-Length: 4\r\n\r\nab", true, false, false, 48},
        HeadCase{"LargeLength", "POST /stop HTTP/1.1\r\nContent-Length: 20481\r\n\r\n", true, false, false, 20481 + 46},
        HeadCase{"Chunked", "POST /stop HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n", true, false, true, {}},
        HeadCase{"TwoLengths",
                 "POST /stop HTTP/1.1\r\nContent-Length: 4\r\nContent-Length: 5\r\n\r\n",
                 true,
                 true,
                 false,
                 {}},
        HeadCase{"NegativeLength", "POST /stop HTTP/1.1\r\nContent-Length: -1\r\n\r\n", true, true, false, {}},
        HeadCase{"OnlyAMethod", "GET\r\n\r\n", true, true, false, {}},
        HeadCase{"NotUtf8", "GET /\xff HTTP/1.1\r\n\r\n", true, true, false, {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tolvane::bridge
