/*
 * Runs the HTTP client against a loopback server living in the test process, whose Answer picks a
 * reply by request target and otherwise echoes method and body. Requests go out through
 * Http::Fetch, awaited by Finish, or through Http::Send, whose callback SendNoted uses to record
 * targets and outcomes in mEnded in the order they end. Callbacks arrive while frames are stepped,
 * so tests that use Send must step before they look. The engine has to go before the server is
 * released and torn down, which the fixture's destructor sees to.
 */
#include "engine/http/http.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <future>

#include "engine/codec/compression.h"
#include "engine/scene/time.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Takes connections and never says a word.
class SilentPort {
 public:
  SilentPort() {
    mAddress.sin_family = AF_INET;
    mAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto* address = reinterpret_cast<sockaddr*>(&mAddress);
    socklen_t size = sizeof mAddress;
    // Port 0 lets the system choose a free port, and getsockname writes the choice back into
    // mAddress for port() to read. There is no accept: the system completes TCP connections from
    // the listen queue by itself, so a client connects and then waits for bytes that do not come.
    EXPECT_TRUE(bind(mSocket, address, size) == 0 && listen(mSocket, 1) == 0 &&
                getsockname(mSocket, address, &size) == 0);
  }
  ~SilentPort() { close(mSocket); }

  int port() const { return ntohs(mAddress.sin_port); }

 private:
  int mSocket = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in mAddress{};
};

// 3 MB that no shift of a piece would leave the same.
std::string LargeBody() {
  std::string body(3 << 20, '\0');
  // The i * 7 part alone repeats every 256 bytes, so a piece misplaced by such a step would go
  // unseen; i / 4093 changes the pattern along the body.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 + i / 4093);
  return body;
}

class HttpTest : public EngineTest {
 protected:
  using EngineTest::EngineTest;

  ~HttpTest() override {
    // The engine goes first, while the server is still there. The promise must then be set before
    // the members are destroyed: mServer goes before mRelease, so a handler blocked on /hang would
    // otherwise still be waiting during the server's teardown.
    mEngine.reset();
    mRelease.set_value();
  }

  ServerReply Answer(const ServerRequest& request) {
    // Blocks the handler until the fixture's destructor sets the promise, after which it falls
    // through to the echo at the end.
    if (request.target == "/hang") mReleased.wait();
    if (request.target == "/missing") return {.status = 404, .body = "no"};
    if (request.target == "/moved") return {.status = 302, .headers = {{"Location", "file:///etc/hostname"}}};
    if (request.target == "/large") return {.body = LargeBody()};
    if (request.target == "/gzip") {
      return {.body = std::string(AsText(Gzip(Bytes(100'000, 'a')))), .headers = {{"Content-Encoding", "gzip"}}};
    }
    return {.body = request.method + request.body, .headers = {{"X-Target", request.target}}};
  }

  HttpResponse Get(std::string url) { return Finish(Http::Fetch({.url = std::move(url)})); }

  Http::RequestId SendNoted(const std::string& target) {
    // The target is captured by value because the callback runs after this function has returned.
    return Http::Send({.url = mServer.Url(target)},
                      [this, target](const HttpResponse& response) { mEnded.emplace_back(target, response.outcome); });
  }

  std::promise<void> mRelease;
  // Shared, so that more than one handler can wait on it. It and the promise are declared before
  // mServer, whose handler uses them.
  std::shared_future<void> mReleased = mRelease.get_future();
  LoopbackServer mServer{std::bind_front(&HttpTest::Answer, this)};
  std::vector<std::pair<std::string, HttpOutcome>> mEnded;
};

TEST_F(HttpTest, CarriesMethodsHeadersAndBodiesOverOneConnectionPastAnyProxy) {
  // A client that heeded this variable would send its requests to port 1 instead of to the server.
  setenv("http_proxy", "http://127.0.0.1:1", 1);
  // The explicit length keeps the zero byte and the b after it; built from the bare literal, the
  // string would be just "a".
  const std::string body("a\0b", 3);
  const HttpResponse put = Finish(Http::Fetch({HttpMethod::Put, mServer.Url("/a?b=c"), {{"Session", "7"}}, body}));
  EXPECT_EQ(put.text(), "PUT" + body);
  EXPECT_EQ(put.Header("x-target"), "/a?b=c");
  EXPECT_EQ(Finish(Http::Fetch({.method = HttpMethod::Post, .url = mServer.Url("/")})).text(), "POST");
  // A gzipped body outgrows the length that the server gave, and a large one comes in many pieces.
  EXPECT_EQ(Get(mServer.Url("/gzip")).body, Bytes(100'000, 'a'));
  EXPECT_EQ(Get(mServer.Url("/large")).text(), LargeBody());

  const HttpResponse missing = Get(mServer.Url("/missing"));
  unsetenv("http_proxy");
  EXPECT_EQ(missing.outcome, HttpOutcome::Finished);
  // An error status is still a finished exchange: the outcome tells of the transport, the status
  // of the server's answer.
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(mServer.requests().front().headers.at("session"), "7");
  // A second connection open beside the first would come from another client port, so equal ports
  // on the first and last request show that the connection was kept.
  EXPECT_EQ(mServer.requests().front().clientPort, mServer.requests().back().clientPort);
}

TEST_F(HttpTest, RequestsEndOnTheNextFrameInOrderAndAbortsOnALaterOne) {
  using enum HttpOutcome;
  Http::RequestId last = 0;
  SendNoted("/1");
  Http::Abort(SendNoted("/2"));
  Http::Send({.url = mServer.Url("/3")}, [&](const HttpResponse&) {
    // Taken by reference, since last gets its value after this callback is made. /4 is aborted in
    // the very step in which /3 ends, yet its own end is told a step later, along with that of /5,
    // sent here.
    Http::Abort(last);
    SendNoted("/5");
  });
  last = SendNoted("/4");
  EXPECT_TRUE(mEnded.empty());

  StepFrames();
  EXPECT_THAT(std::exchange(mEnded, {}), ElementsAre(Pair("/1", Finished), Pair("/2", Aborted)));
  StepFrames();
  EXPECT_THAT(mEnded, ElementsAre(Pair("/4", Aborted), Pair("/5", Finished)));
  // The server saw /1, /3 and /5; the aborted /2 and /4 did not reach it.
  EXPECT_EQ(mServer.requests().size(), 3);
  EXPECT_EQ(Http::OpenRequestCount(), 0);
}

TEST_F(HttpTest, RefusesWhatIsUnsafe) {
  for (const char* url : {"http://localhost:80/", "http://127.0.0.2", "http://[::1]/", "https://example.invalid/"}) {
    EXPECT_TRUE(Http::IsAllowedUrl(url)) << url;
  }
  for (const char* url : {"", "file:///etc/hostname", "ftp://127.0.0.1/", "http://example.invalid/",
                          "http://127.0.0.1.example.invalid/", "http://127.0.0.1@example.invalid/"}) {
    EXPECT_FALSE(Http::IsAllowedUrl(url)) << url;
    EXPECT_EQ(Get(url).outcome, HttpOutcome::Error) << url;
  }
  EXPECT_EQ(Get(mServer.Url("/moved")).outcome, HttpOutcome::Error);
  // The line break inside the value would otherwise start a second header, "C: d".
  EXPECT_EQ(Finish(Http::Fetch({.url = mServer.Url("/"), .headers = {{"A", "b\r\nC: d"}}})).outcome,
            HttpOutcome::Error);
  // The limit counts unpacked bytes: the body unpacks to 100,000, one more than allowed, though
  // far fewer travel.
  EXPECT_EQ(Finish(Http::Fetch({.url = mServer.Url("/gzip"), .maxResponseSize = 99'999})).outcome, HttpOutcome::Error);
  EXPECT_EQ(Http::EscapeUriData("a b&/é~"), "a%20b%26%2F%C3%A9~");
  // A plus sign stays a plus and %00 becomes a zero byte, so the length of 10 is given: é takes
  // two bytes.
  EXPECT_EQ(Http::UnescapeUriData("a%20b%26%2F%C3%A9~+%00"), std::string("a b&/é~+\0", 10));
}

TEST_F(HttpTest, ChecksTheServersCertificate) {
  const LoopbackServer secure([](const ServerRequest&) { return ServerReply(); }, LoopbackServer::Protocol::Https);
  EXPECT_EQ(Get(secure.Url("/")).outcome, HttpOutcome::Error);
  Http::SetCaFile(secure.certificateFile());
  EXPECT_EQ(Get(secure.Url("/")).status, 200);
  // The local server ends with this body, before the fixture's destructor runs, so the engine is
  // shut down here while its peer still exists.
  mEngine.reset();
}

TEST_F(HttpTest, TellsTheTwoTimeOutsApart) {
  EXPECT_EQ(Finish(Http::Fetch({.url = mServer.Url("/hang"), .timeout = 0.3})).outcome, HttpOutcome::TimedOut);

  // A secure connection is not made until its handshake is answered.
  const SilentPort silent;
  const std::string url = "https://127.0.0.1:" + std::to_string(silent.port());
  EXPECT_EQ(Finish(Http::Fetch({.url = url, .connectTimeout = 0.05})).outcome, HttpOutcome::ConnectTimedOut);
}

TEST_F(HttpTest, InjectedFaultsPassInVirtualTime) {
  using enum HttpOutcome;
  // Fault, expected outcome, seconds it takes, and whether the server sees the request. With
  // limits of 5 and 10 seconds, a delay of 3 finishes at 3, while one of 15 is cut off at 10
  // without reaching the server.
  const std::tuple<HttpFault, HttpOutcome, double, bool> cases[] = {
      {{.delay = 3}, Finished, 3, true},
      {{.delay = 15}, TimedOut, 10, false},
      {{.outcome = ConnectTimedOut}, ConnectTimedOut, 5, false},
      {{.outcome = TimedOut, .reachesServer = true}, TimedOut, 10, true},
      {{.delay = 1, .outcome = Error}, Error, 1, false},
  };
  for (const auto& [fault, outcome, seconds, arrives] : cases) {
    Http::SetFaultInjector([&](const HttpRequest&) { return fault; });
    const double start = Time::realTime();
    const size_t before = mServer.requests().size();
    EXPECT_EQ(Finish(Http::Fetch({.url = mServer.Url("/"), .connectTimeout = 5, .timeout = 10})).outcome, outcome);
    EXPECT_NEAR(Time::realTime() - start, seconds, 0.05);
    EXPECT_EQ(mServer.requests().size() - before, arrives ? 1 : 0);
  }
}

class LiveHttpTest : public HttpTest {
 protected:
  // Turns off the deterministic mode, so that stepping frames does not hide a wait for the
  // network.
  LiveHttpTest() : HttpTest({.deterministic = false}) {}
};

TEST_F(LiveHttpTest, FramesGoOnWhileARequestHangs) {
  const Http::RequestId hanging = SendNoted("/hang");
  std::pair<int64_t, int64_t> progress;
  std::optional<HttpResponse> answer;
  Http::Send(
      {.url = mServer.Url("/")}, [&](const HttpResponse& response) { answer = response; },
      [&](int64_t received, int64_t total) { progress = {received, total}; });
  while (!answer) StepFrames();
  EXPECT_EQ(answer->text(), "GET");
  // The echoed body "GET" is 3 bytes, so the last report is 3 received of 3.
  EXPECT_THAT(progress, Pair(3, 3));

  Http::Abort(hanging);
  EXPECT_TRUE(mEnded.empty());
  StepFrames();
  EXPECT_THAT(mEnded, ElementsAre(Pair("/hang", HttpOutcome::Aborted)));
}

}  // namespace
}  // namespace jorvel
