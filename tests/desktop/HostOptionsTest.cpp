// The desktop host's command line.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/desktop/HostOptions.h"

namespace {

// The list is taken by value, so putting a program name in front as argv[0] leaves the caller's
// list alone. The vector has no null pointer after its last element, as a real argv has, so the
// parser must go by the count alone. An empty result means the line was accepted.
std::string parse(std::vector<const char*> args, HostOptions& out) {
    args.insert(args.begin(), "corvelle");
    return parseHostOptions(static_cast<int>(args.size()), args.data(), out);
}

// Values come in both spellings here, as the next argument and after an equals sign
// (--resources=/r).
TEST(HostOptions, EveryOptionIsStored) {
    HostOptions o;
    ASSERT_EQ(parse({"--data-dir", "/tmp/d", "--resources=/r", "--window", "720x1280", "--headless",
                     "--frames", "120", "--screenshot", "f.png", "--seed", "42", "--lang", "zh-TW",
                     "--ads", "unavailable", "--ads-outcome", "cancel"},
                    o),
              "");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resources, "/r");
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_TRUE(o.windowSizeGiven);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, "f.png");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.lang, "zh-TW");
    // adsAvailable is an optional, and an empty one does not equal false, so this also proves that
    // the option was stored.
    EXPECT_EQ(o.adsAvailable, false);
    EXPECT_EQ(o.adsOutcome, AdOutcome::Cancel);
    EXPECT_FALSE(o.help);
}

TEST(HostOptions, RunOptionsAreStoredAndOffWithoutThem) {
    HostOptions o;
    ASSERT_EQ(parse({"--song", "9", "--autoplay", "--miss-after", "12", "--theme", "pink"}, o), "");
    EXPECT_EQ(o.songId, 9);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.missAfterRows, 12);
    EXPECT_EQ(o.theme, "pink");
    HostOptions none;
    ASSERT_EQ(parse({}, none), "");
    // Zero can stand for no song because --song 0 is refused as input.
    EXPECT_EQ(none.songId, 0);
    EXPECT_FALSE(none.autoplay);
    EXPECT_EQ(none.missAfterRows, -1);
    EXPECT_TRUE(none.theme.empty());
    for (const char* option : {"--song", "--autoplay", "--miss-after", "--theme", "--shots"}) {
        EXPECT_NE(hostUsage().find(option), std::string::npos) << option;
    }
    // --shots is accepted only together with --autoplay, so the two are parsed as a pair here.
    HostOptions walk;
    ASSERT_EQ(parse({"--autoplay", "--shots", "/tmp/shots"}, walk), "");
    EXPECT_EQ(walk.shots, "/tmp/shots");
    EXPECT_TRUE(none.shots.empty());
}

TEST(HostOptions, DefaultsWithoutArguments) {
    HostOptions o;
    ASSERT_EQ(parse({}, o), "");
    EXPECT_EQ(o.windowWidth, 360);
    EXPECT_EQ(o.windowHeight, 640);
    // -1 marks a run without a frame limit given. It cannot be typed, since --frames -1 is
    // refused.
    EXPECT_EQ(o.frames, -1);
    // The optional keeps a missing seed apart from every number that could be given as one.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.adsAvailable.has_value());
}

TEST(HostOptions, AdBranchesEachHaveAName) {
    const struct {
        const char* text;
        AdOutcome outcome;
    } outcomes[] = {{"watch", AdOutcome::Watch}, {"cancel", AdOutcome::Cancel},
                    {"never", AdOutcome::Never}, {"twice", AdOutcome::Twice},
                    {"late", AdOutcome::Late},   {"click", AdOutcome::Click}};
    for (const auto& c : outcomes) {
        // Fresh options for each name, so an outcome left by the previous case cannot make this
        // one pass.
        HostOptions o;
        ASSERT_EQ(parse({"--ads-outcome", c.text}, o), "") << c.text;
        EXPECT_EQ(o.adsOutcome, c.outcome) << c.text;
    }
    HostOptions o;
    ASSERT_EQ(parse({"--ads", "missing"}, o), "");
    // "missing" clears adsMethods and leaves adsAvailable unset, whereas "unavailable" sets
    // adsAvailable to false.
    EXPECT_EQ(o.adsMethods, false);
    EXPECT_FALSE(o.adsAvailable.has_value());
}

TEST(HostOptions, BadInputIsRejectedWithAMessage) {
    // The cases cover unknown options, missing or empty values, text after a number, numbers out
    // of range and options that need another one. 2147483648 is 2^31, one more than a 32-bit int
    // holds.
    const std::vector<std::vector<const char*>> cases = {
        {"--bogus"},
        {"--window", "360"},
        {"--window", "0x640"},
        {"--window", "axb"},
        {"--frames", "-1"},
        {"--frames", "12x"},
        {"--seed", "-5"},
        {"--seed", "99999999999"},
        {"--ads", "maybe"},
        {"--ads-outcome", "skip"},
        {"--frames"},
        {"--lang", ""},
        {"--song", "0"},
        {"--song", "abc"},
        {"--song", "2147483648"},  // past every song ID (own songs reach the int's top)
        {"--theme", ""},
        {"--miss-after", "-2"},
        {"--miss-after", "5"},      // the built-in player is not on
        {"--shots", "/tmp/shots"},  // likewise: the walk is the built-in player's
        {"--shots", ""},
    };
    for (const auto& args : cases) {
        HostOptions o;
        // Only the presence of a message is checked, not its wording. Some cases are a lone
        // option, hence the size test before args[1] is printed.
        EXPECT_NE(parse(args, o), "") << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

TEST(HostOptions, HelpListsEveryOption) {
    HostOptions o;
    // Asking for help is no error: the message stays empty and only the flag is set.
    ASSERT_EQ(parse({"--help"}, o), "");
    EXPECT_TRUE(o.help);
    for (const char* name :
         {"--data-dir", "--resources", "--window", "--headless", "--frames", "--screenshot",
          "--seed", "--lang", "--ads", "--ads-outcome", "--help"}) {
        EXPECT_NE(hostUsage().find(name), std::string::npos) << name;
    }
}

}  // namespace
