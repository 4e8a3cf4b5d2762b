// SPDX-License-Identifier: GPL-3.0-or-later
// Proxy addresses as users write them, and the proxy's side of the handshake played byte by
// byte, honest and hostile.

#include "engine/ProxyHandshake.h"
#include "engine/sftp/SshProxy.h"

#include <gtest/gtest.h>

using namespace qx;

namespace {

using TStep = TProxyHandshake::TStep;

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int value : values) {
        out += static_cast<char>(value);
    }
    return out;
}

// Feeds the reply in pieces no larger than the handshake asks for; the last step.
TProxyHandshake::TResult feed(TProxyHandshake& handshake, const std::string& reply) {
    TProxyHandshake::TResult result;
    std::size_t offset = 0;
    while (offset < reply.size()) {
        const std::size_t take = std::min(handshake.Wanted(), reply.size() - offset);
        if (take == 0) {
            ADD_FAILURE() << "the handshake asks for nothing while the reply goes on";
            break;
        }
        result = handshake.Feed(std::string_view(reply).substr(offset, take));
        offset += take;
        if (result.Step != TStep::More) {
            break;
        }
    }
    EXPECT_EQ(offset, reply.size()) << "the handshake stopped before the end of the reply";
    return result;
}

TProxySettings socks(const std::string& user = {}, const std::string& password = {}) {
    return {TProxyKind::Socks5Hostname, "proxy", 1080, user, password};
}

} // namespace

TEST(ProxyUrl, ParsesKindsCredentialsAndPorts) {
    std::string error;
    auto proxy = ParseProxyUrl("socks5h://al%40ice:p%3Ass@proxy.example:1081", error);
    ASSERT_TRUE(proxy) << error;
    EXPECT_EQ(proxy->Kind, TProxyKind::Socks5Hostname);
    EXPECT_EQ(proxy->User, "al@ice");
    EXPECT_EQ(proxy->Password, "p:ss");
    EXPECT_EQ(proxy->Host, "proxy.example");
    EXPECT_EQ(proxy->Port, 1081);

    proxy = ParseProxyUrl("HTTP://[::1]/", error);
    ASSERT_TRUE(proxy) << error;
    EXPECT_EQ(proxy->Kind, TProxyKind::Http);
    EXPECT_EQ(proxy->Host, "::1");
    EXPECT_EQ(proxy->Port, 8080);
    EXPECT_EQ(ParseProxyUrl("socks5://10.0.0.1", error)->Port, 1080);
    EXPECT_EQ(ProxyDisplayUrl(*ParseProxyUrl("socks5://u:secret@h:21", error)), "socks5://u@h:21");

    for (const char* bad : {"", "proxy:1080", "ftp://proxy:21", "none://x", "socks5://",
                            "socks5://host:0", "socks5://host:65536", "http://host:80/path",
                            "socks5://ho%0Ast:1", "socks5://u%0A:p@host", "http://a b:1"}) {
        error.clear();
        EXPECT_FALSE(ParseProxyUrl(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(ProxyHandshake, Socks5WithAndWithoutPassword) {
    TProxyHandshake plain(socks(), "ftp.example", 21);
    auto step = plain.Start();
    ASSERT_EQ(step.Step, TStep::Send);
    EXPECT_EQ(step.Bytes, bytes({5, 1, 0}));
    step = feed(plain, bytes({5, 0}));
    ASSERT_EQ(step.Step, TStep::Send);
    EXPECT_EQ(step.Bytes, bytes({5, 1, 0, 3, 11}) + "ftp.example" + bytes({0, 21}));
    // A reply with a bound host name, then nothing is asked for beyond it.
    step = feed(plain, bytes({5, 0, 0, 3, 2, 'a', 'b', 0x12, 0x34}));
    EXPECT_EQ(step.Step, TStep::Open);
    EXPECT_EQ(plain.Wanted(), 0U);

    TProxyHandshake login(socks("u", "pw"), "2001:db8::1", 2121);
    EXPECT_EQ(login.Start().Bytes, bytes({5, 2, 0, 2}));
    step = feed(login, bytes({5, 2}));
    EXPECT_EQ(step.Bytes, bytes({1, 1, 'u', 2, 'p', 'w'}));
    step = feed(login, bytes({1, 0}));
    ASSERT_EQ(step.Step, TStep::Send);
    EXPECT_EQ(step.Bytes.substr(0, 4), bytes({5, 1, 0, 4}));
    EXPECT_EQ(step.Bytes.size(), 4U + 16U + 2U);
    EXPECT_EQ(feed(login, bytes({5, 0, 0, 1, 127, 0, 0, 1, 0, 80})).Step, TStep::Open);
}

TEST(ProxyHandshake, Socks5RefusalsAndHostileReplies) {
    const auto afterRequest = [](const std::string& reply, const std::string& expected) {
        TProxyHandshake handshake(socks(), "10.1.2.3", 21);
        handshake.Start();
        feed(handshake, bytes({5, 0}));
        EXPECT_EQ(feed(handshake, reply).Step, TStep::Failed) << expected;
        EXPECT_EQ(handshake.Error(), expected);
    };
    afterRequest(bytes({5, 4, 0, 1, 0}), "The proxy refused the connection: host unreachable");
    afterRequest(bytes({5, 5, 0, 1, 0}),
                 "The proxy refused the connection: connection refused by the server");
    afterRequest(bytes({5, 0x7F, 0, 1, 0}),
                 "The proxy refused the connection: unknown reply code 127");
    afterRequest(bytes({4, 0, 0, 1, 0}), "The proxy does not answer as a SOCKS5 proxy");
    afterRequest(bytes({5, 0, 0, 9, 0}), "The proxy's reply is malformed (address type 9)");

    TProxyHandshake noLogin(socks(), "h", 21);
    noLogin.Start();
    EXPECT_EQ(feed(noLogin, bytes({5, 0xFF})).Step, TStep::Failed);
    EXPECT_EQ(noLogin.Error(), "The proxy requires a user name and password");

    TProxyHandshake wrong(socks("u", "bad"), "h", 21);
    wrong.Start();
    feed(wrong, bytes({5, 2}));
    EXPECT_EQ(feed(wrong, bytes({1, 1})).Step, TStep::Failed);
    EXPECT_EQ(wrong.Error(), "The proxy refused the user name or password");

    // A method the client never offered.
    TProxyHandshake odd(socks(), "h", 21);
    odd.Start();
    EXPECT_EQ(feed(odd, bytes({5, 2})).Step, TStep::Failed);

    // What cannot be put into a request is refused before anything is sent.
    EXPECT_EQ(TProxyHandshake(socks(), std::string(256, 'a'), 21).Start().Step, TStep::Failed);
    EXPECT_EQ(TProxyHandshake(socks(std::string(256, 'u')), "h", 21).Start().Step, TStep::Failed);
    EXPECT_EQ(TProxyHandshake(socks(), "evil\r\nhost", 21).Start().Step, TStep::Failed);
}

TEST(ProxyHandshake, HttpConnect) {
    TProxySettings http{TProxyKind::Http, "proxy", 3128, "Aladdin", "open sesame"};
    TProxyHandshake handshake(http, "[::1]", 990);
    const auto step = handshake.Start();
    EXPECT_EQ(step.Bytes, "CONNECT [::1]:990 HTTP/1.1\r\nHost: [::1]:990\r\n"
                          "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n");
    EXPECT_EQ(feed(handshake, "HTTP/1.0 200 Connection established\r\nVia: x\r\n\r\n").Step,
              TStep::Open);
    EXPECT_EQ(handshake.Wanted(), 0U);

    const auto reply = [](const std::string& text, bool withUser = false) {
        TProxySettings proxy{TProxyKind::Http, "proxy", 3128, withUser ? "u" : "", "p"};
        TProxyHandshake h(proxy, "ftp.example", 21);
        h.Start();
        EXPECT_EQ(feed(h, text).Step, TStep::Failed) << text;
        return h.Error();
    };
    EXPECT_EQ(reply("HTTP/1.1 403 Forbidden\r\n\r\n"),
              "The proxy refused the tunnel: 403 Forbidden");
    EXPECT_EQ(reply("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"),
              "The proxy requires a user name and password (407 Proxy Authentication Required)");
    EXPECT_EQ(reply("HTTP/1.1 407 No\r\n\r\n", true),
              "The proxy refused the user name or password (407 No)");
    EXPECT_EQ(reply("SSH-2.0-OpenSSH\r\n\r\n"),
              "The proxy's reply is not an HTTP reply: \"SSH-2.0-OpenSSH\"");
    EXPECT_EQ(reply("HTTP/1.1 2000 x\n\n"), "The proxy's reply is not an HTTP reply: "
                                            "\"HTTP/1.1 2000 x\"");
    const std::string endless = "HTTP/1.1 200 OK\r\n" + std::string(20000, 'x');
    TProxyHandshake h(http, "ftp.example", 21);
    h.Start();
    TProxyHandshake::TResult last;
    std::size_t fed = 0;
    while (h.Wanted() > 0 && fed < endless.size()) {
        const std::size_t take = h.Wanted();
        last = h.Feed(std::string_view(endless).substr(fed, take));
        fed += take;
    }
    EXPECT_EQ(last.Step, TStep::Failed);
    EXPECT_EQ(fed, TProxyHandshake::kMaxHttpHeader);
}

// ssh hands ProxyCommand to a shell after expanding its %-tokens: the connector's path must
// reach the shell as one word whatever it holds.
TEST(ProxyHandshake, SshProxyCommandQuotesTheConnectorsPath) {
    EXPECT_EQ(sftp::ProxyCommandOption("/opt/it's 100%/$(x)"),
              "ProxyCommand='/opt/it'\\''s 100%%/$(x)' %p");
}
