// Opening web pages without a shell, and the analytics log.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "hosts/desktop/Analytics.h"
#include "hosts/desktop/Browser.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Browser, OnlyPlainHttpAndHttpsAddressesAreOpenable) {
    // The scheme is matched in any letter case. The refused rows cover other schemes, an empty
    // host, white space within the address and a leading dash.
    const std::pair<const char*, bool> cases[] = {
        {"https://corvelle.example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {"-https://a", false},
        {"ftp://example.org", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(isOpenableWebUrl(url), ok) << url;
    }
}

TEST(Browser, AddressReachesTheOpenerAsOneLiteralArgument) {
    const fs::path dir =
        fs::temp_directory_path() / ("corvelle_browser_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path opener = dir / "opener";
    const fs::path seen = dir / "seen";
    const fs::path pwned = dir / "pwned";
    // The script writes its argument count and first argument as `count|argument`. The temporary
    // stream closes at the end of this statement, which matters because Linux will not run a file
    // that is still open for writing.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << seen.string()
                          << "'\n";
    fs::permissions(opener, fs::perms::owner_all);

    // A shell would expand this and create `pwned`. `${IFS}` stands in for a space, since an
    // address with a real one is refused before the opener runs.
    const std::string url = "https://x.org/$(touch${IFS}" + pwned.string() + ");`id`&a=1|b";
    ASSERT_EQ(openInBrowser(url, opener.string()), "");
    // The opener runs on its own after the call returns, so its output is awaited for up to 200 x
    // 10 ms, or 2 s.
    for (int i = 0; i < 200 && !fs::exists(seen); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(readFile(seen), "1|" + url);
    EXPECT_FALSE(fs::exists(pwned));

    EXPECT_NE(openInBrowser("file:///etc/passwd", opener.string()), "");
    EXPECT_NE(openInBrowser("https://a.org", (dir / "no-such-opener").string()), "");
    fs::remove_all(dir);
}

TEST(Analytics, EventsAreAppendedAsJsonLines) {
    const fs::path file =
        fs::temp_directory_path() / ("corvelle_analytics_" + std::to_string(getpid()));
    // Records are appended, so lines left in the file would break the comparison of its whole
    // content.
    fs::remove(file);
    Analytics analytics(file.string());
    ASSERT_TRUE(analytics.record("first_song_enter", std::nullopt, 1.5));
    // The name holds a quote, a backslash and a line break. All three have to be escaped to keep
    // one record on one line.
    ASSERT_TRUE(analytics.record("level \"x\"\\\n", -7, 2.0));
    // Read while `analytics` is still alive, so each record has to reach the file before its call
    // returns.
    EXPECT_EQ(readFile(file),
              "{\"time\":1.500,\"event\":\"first_song_enter\"}\n"
              "{\"time\":2.000,\"event\":\"level \\\"x\\\"\\\\\\n\",\"value\":-7}\n");
    fs::remove(file);
    EXPECT_FALSE(Analytics("/nonexistent/dir/a.jsonl").record("x", std::nullopt, 0));
}

}  // namespace
