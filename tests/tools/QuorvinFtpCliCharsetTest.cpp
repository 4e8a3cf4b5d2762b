// SPDX-License-Identifier: GPL-3.0-or-later
// File names in other character sets than UTF-8, through the quorvin-ftp tool against a
// pyftpdlib server that keeps names as the bytes on disk and offers no UTF8.

#include "CliProcess.h"

#include "platform/ConfigStore.h"
#include "support/RealFtpServers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace qx::test;

namespace {

namespace fs = std::filesystem;

// Names as the server's disk holds them.
const std::string kPrivetCp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2.txt"; // Привет.txt
const std::string kOddCp1251 = "a\x98z.txt";                      // 0x98: no character
const std::string kOddShown = "a\xED\xB2\x98z.txt";               // how the program keeps it
const std::string kNihongoSjis = "\x93\xFA\x96\x7B\x8C\xEA.txt";  // 日本語.txt

class CliCharset : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PyFtpdServer::available()) {
            GTEST_SKIP() << "pyftpdlib is not installed";
        }
    }

    void Serve(bool rawNames) {
        PyFtpdServer::Options options;
        options.rawNames = rawNames;
        m_server = std::make_unique<PyFtpdServer>(m_root.path(), options);
        m_base = "ftp://user:secret@127.0.0.1:" + m_server->portText() + "/";
    }

    bool OnDisk(const std::string& name) const { return fs::exists(m_root.path() / name); }

    TempDir m_root;
    TempDir m_local;
    std::unique_ptr<PyFtpdServer> m_server;
    std::string m_base;
};

TEST_F(CliCharset, Windows1251NamesRoundTrip) {
    m_root.write(kPrivetCp1251, "hello\n");
    m_root.write(kOddCp1251, "odd\n");
    Serve(true);
    const std::vector<std::string> charset = {"--charset", "windows-1251"};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), charset.begin(), charset.end());
        return RunCli(args);
    };

    CliResult result = run({"--tsv", "ls", m_base});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\tПривет.txt\t"), std::string::npos) << result.out;

    // Downloads write the UTF-8 name; the name that does not convert keeps its byte.
    for (const std::string& name : {std::string("Привет.txt"), kOddShown}) {
        result = run({"get", m_base + name, m_local.path().string()});
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    EXPECT_EQ(readFile(m_local.file("Привет.txt")), "hello\n");
    EXPECT_EQ(readFile(m_local.file(kOddShown)), "odd\n");

    // Upload, folder, rename and removal reach the disk in Windows-1251.
    m_local.write("Новый.txt", "new\n");
    result = run({"put", m_local.file("Новый.txt"), m_base});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(OnDisk("\xCD\xEE\xE2\xFB\xE9.txt")) << "Новый.txt in Windows-1251";
    ASSERT_EQ(run({"mkdir", m_base + "Папка"}).exitCode, 0);
    EXPECT_TRUE(fs::is_directory(m_root.path() / "\xCF\xE0\xEF\xEA\xE0"));
    result = run({"mv", m_base + kOddShown, "/Папка/ё.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(OnDisk(kOddCp1251));
    EXPECT_EQ(readFile((m_root.path() / "\xCF\xE0\xEF\xEA\xE0" / "\xB8.txt").string()), "odd\n");
    // The queue's carriers take the set too.
    const std::string jobs = m_local.write("jobs", "get " + m_base + "Папка " + m_local.file("q"));
    result = run({"queue", jobs});
    ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
    EXPECT_EQ(readFile(m_local.file("q/Папка/ё.txt")), "odd\n");
    ASSERT_EQ(run({"rm", m_base + "Привет.txt"}).exitCode, 0);
    EXPECT_FALSE(OnDisk(kPrivetCp1251));

    // A name the set cannot write is refused, and nothing reaches the server.
    m_local.write("日本.txt", "x\n");
    result = run({"put", m_local.file("日本.txt"), m_base});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("character set"), std::string::npos) << result.err;
}

TEST_F(CliCharset, ShiftJisNames) {
    m_root.write(kNihongoSjis, "jp\n");
    Serve(true);
    CliResult result = RunCli({"--charset", "Shift_JIS", "--tsv", "ls", m_base});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\t日本語.txt\t"), std::string::npos) << result.out;
    m_local.write("テスト.txt", "t\n");
    result = RunCli({"--charset", "sjis", "put", m_local.file("テスト.txt"), m_base});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile((m_root.path() / "\x83\x65\x83\x58\x83\x67.txt").string()), "t\n");

    result = RunCli({"--charset", "no-such-set", "ls", m_base});
    EXPECT_EQ(result.exitCode, 2) << result.err;
}

// Auto takes UTF-8 where FEAT offers it, else the site's fallback.
TEST_F(CliCharset, AutoFollowsTheServer) {
    TempDir config;
    {
        qx::TConfigStore store(config.path() / "quorvin-explorer" / "settings.conf");
        const std::string tree = "\\Software\\Quorvin Explorer\\SiteBook\\Tree";
        const std::string site = tree + "\\Old";
        ASSERT_TRUE(store.CreateKey(site));
        store.WriteString(tree, "", "Folder");
        store.WriteString(site, "", "Site");
        store.WriteString(site, "HostName", "127.0.0.1");
        store.WriteString(site, "UserName", "user");
        store.WriteString(site, "Password", "secret");
        store.WriteString(site, "FileNameEncoding", "Auto");
        store.WriteString(site, "FileNameEncodingFallback", "Windows-1251");
    }
    const auto listWith = [&](bool rawNames) {
        Serve(rawNames);
        qx::TConfigStore store(config.path() / "quorvin-explorer" / "settings.conf");
        store.WriteNumber("\\Software\\Quorvin Explorer\\SiteBook\\Tree\\Old", "Port",
                          m_server->port());
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        const CliResult result = RunCli({"--site", "\\Old", "--tsv", "ls", "/"});
        ::unsetenv("XDG_CONFIG_HOME");
        return result;
    };
    m_root.write(kPrivetCp1251, "1251\n");
    CliResult result = listWith(true);
    EXPECT_NE(result.out.find("\tПривет.txt\t"), std::string::npos) << result.out << result.err;
    fs::remove(m_root.path() / kPrivetCp1251);
    m_root.write("Привет.txt", "utf-8\n");
    result = listWith(false);
    EXPECT_NE(result.out.find("\tПривет.txt\t"), std::string::npos) << result.out << result.err;
}

} // namespace
