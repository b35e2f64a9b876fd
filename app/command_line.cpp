/*
 * Turns the argument list into an Options value in two passes: a loop that reads one flag at a
 * time and checks its value alone, then tests on the finished Options for flags that need or
 * exclude each other. The second pass has to wait for the loop to end, because flags may come in
 * any order. The first problem found stops the work with one message and no Options. The advert
 * mode is settled later by a separate call, since its default depends on two other flags.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>

namespace app {

// The text repeats limits and defaults that live elsewhere, so a change to ParseCommandLine or
// AdvertsModeFor has to be copied here by hand.
const char* Usage() {
    return "usage: cranequay [flags]\n"
           "  --headless            no window, no audio device; fixed 1/60 s frames\n"
           "  --scene NAME          load this scene alone instead of the first in build order\n"
           "  --frames N            quit after N frames\n"
           "  --seconds S           quit after S seconds of game time\n"
           "  --prefs PATH          preference store file (default: the user's data folder)\n"
           "  --seed N              seed of every random draw\n"
           "  --window WxH          the window's size in points (default 540x1170)\n"
           "  --screenshot PATH     with --frames: save a PNG of the last frame\n"
           "  --events PATH         write analytics and advert events as JSON lines\n"
           "  --ads MODE            how adverts end: screen (a card with a countdown and a\n"
           "                        close button; the default in a window), watch (to the\n"
           "                        end, rewards granted; the default headless), close\n"
           "                        (closed at once), fail (never displayed), off (no fill)\n"
           "  --check-data          validate every asset and exit\n"
           "  --autoplay            the autoplay player plays the level scene (--scene); exit 0\n"
           "                        when it completes the mission, 1 when it fails or stalls.\n"
           "                        Without --scene it starts from the splash and plays the\n"
           "                        next missions through the menu, claiming each reward\n"
           "  --missions N          with --autoplay: missions in a row from the menu (default 1)\n"
           "  --autoplay-rewarded   from the menu: take the multiplied reward (a rewarded\n"
           "                        advert) instead of the plain one\n"
           "  --assets DIR          run on (or check) this assets folder instead of the game's "
           "own\n"
           "  --dump PATH           at exit, write scenes, objects and preferences as JSON\n"
           "  --log PATH            also write the engine log to a file\n"
           "  --record PATH         write every frame's input and frame time to a file\n"
           "  --replay PATH         play a recording back instead of live input (headless or\n"
           "                        in a window) on the recording's scene, seed and store\n"
           "  --version             print the build's version\n"
           "  --help                this text\n";
}

namespace {
// Accepts TEXT only when the whole of it is a number: from_chars stops at the first character that
// does not fit, so '12a' leaves end short of the text's end. Empty text, a leading space or plus
// sign, and a value too big for long long fail too. A minus sign passes, so callers check the
// range.
bool ParseInt(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

// An explicit --ads wins. Otherwise a headless or autoplay run gets Watch and a plain window gets
// Screen, so --autoplay in a window yields Watch. RecordedRun::Start stores this resolved mode in
// a recording's header.
engine::sdk::DesktopAdvertsMode AdvertsModeFor(const Options& options) {
    // Nobody is there to close a card in a headless run, and the autoplay player closes none.
    return options.ads.value_or(options.headless || options.autoplay
                                    ? engine::sdk::DesktopAdvertsMode::Watch
                                    : engine::sdk::DesktopAdvertsMode::Screen);
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
    Options options;
    // Lets each check below report and leave in one statement; a null ERROR drops the message but
    // still refuses the line.
    auto fail = [&](const std::string& message) -> std::optional<Options> {
        if (error != nullptr)
            *error = message;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as a flag. An
        // argument starting with two dashes is left in place: in '--scene --headless' the scene's
        // name counts as missing. A single dash is taken, so '--seed -5' reaches the range check.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                return false;
            out = args[++i];
            return true;
        };
        // A path flag takes no empty value: "" would silently become the default place.
        std::string pathError;
        auto path = [&](std::string& out, const char* what) {
            if (!value(out))
                pathError = flag + " needs " + what;
            else if (out.empty())
                pathError = flag + " needs " + what + ", not an empty one";
            return pathError.empty();
        };
        std::string text;
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            // Only noted here: main looks at it after the whole line has parsed, so a bad flag
            // elsewhere still wins over the help.
            options.help = true;
        } else if (flag == "--version") {
            options.version = true;
        } else if (flag == "--check-data") {
            options.checkData = true;
        } else if (flag == "--autoplay") {
            options.autoplay = true;
        } else if (flag == "--missions") {
            long long n = 0;
            // The tests run left to right: n is compared only once text holds a value and it
            // parsed. The bounds also make the cast to int below lossless.
            if (!value(text) || !ParseInt(text, n) || n < 1 || n > 1000)
                return fail("--missions needs a whole number of missions, 1 to 1000, got '" + text +
                            "'");
            options.missions = static_cast<int>(n);
        } else if (flag == "--autoplay-rewarded") {
            options.autoplayRewarded = true;
        } else if (flag == "--scene") {
            if (!value(options.scene) || options.scene.empty())
                return fail("--scene needs a scene name");
        } else if (flag == "--frames") {
            long long n = 0;
            if (!value(text) || !ParseInt(text, n) || n < 1 || n > 100000000)
                return fail("--frames needs a whole number of frames, 1 or more");
            options.frames = static_cast<int>(n);
        } else if (flag == "--seconds") {
            float s = 0;
            if (!value(text))
                return fail("--seconds needs a number of seconds");
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
            // from_chars also reads 'inf' and 'nan'. Writing !(s > 0) instead of s <= 0 refuses
            // nan, for which both comparisons are false; isfinite refuses infinity.
            if (ec != std::errc() || end != text.data() + text.size() || !(s > 0) ||
                !std::isfinite(s))
                return fail("--seconds needs a positive number of seconds, got '" + text + "'");
            options.seconds = s;
        } else if (flag == "--seed") {
            long long n = 0;
            if (!value(text) || !ParseInt(text, n) || n < 0)
                return fail("--seed needs a whole number, 0 or more");
            options.seed = static_cast<uint64_t>(n);
            // Kept apart from the value because the default seed is 1: a replay must tell '--seed
            // 1' from no flag at all.
            options.seedGiven = true;
        } else if (flag == "--window") {
            long long w = 0, h = 0;
            // A missing value and a value without an x both end as npos, which the next test
            // catches before substr runs. '540x1170' splits at 3 into 540 and 1170; in '540x' the
            // second half is empty and in '5x6x7' it is '6x7', and ParseInt refuses both.
            const size_t x = value(text) ? text.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseInt(text.substr(0, x), w) ||
                !ParseInt(text.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192)
                return fail(
                    "--window needs a size WIDTHxHEIGHT in points, each 64 to 8192 "
                    "(e.g. 1080x2340)");
            options.windowSize = {static_cast<int>(w), static_cast<int>(h)};
        } else if (flag == "--prefs") {
            if (!path(options.prefsPath, "the preference store's file path"))
                return fail(pathError);
        } else if (flag == "--screenshot") {
            if (!path(options.screenshotPath, "a PNG file path"))
                return fail(pathError);
        } else if (flag == "--events") {
            if (!path(options.eventsPath, "the events file's path"))
                return fail(pathError);
        } else if (flag == "--ads") {
            // Stays empty for a missing value as well as for an unknown name, so one message
            // covers both.
            std::optional<engine::sdk::DesktopAdvertsMode> mode;
            if (value(text))
                mode = engine::sdk::ParseDesktopAdvertsMode(text);
            if (!mode)
                return fail("--ads needs one of screen, watch, close, fail, off");
            options.ads = mode;
        } else if (flag == "--dump") {
            if (!path(options.dumpPath, "the dump file's path"))
                return fail(pathError);
        } else if (flag == "--log") {
            if (!path(options.logPath, "the log file's path"))
                return fail(pathError);
        } else if (flag == "--record") {
            if (!path(options.recordPath, "the recording's file path"))
                return fail(pathError);
        } else if (flag == "--replay") {
            if (!path(options.replayPath, "the path of a recording made with --record"))
                return fail(pathError);
        } else if (flag == "--assets") {
            if (!path(options.assetsDir, "the path of an assets folder"))
                return fail(pathError);
        } else {
            return fail("unknown flag '" + flag + "'");
        }
    }
    if (options.autoplay && !options.replayPath.empty())
        return fail(
            "--autoplay and --replay cannot be combined: a replay plays the recorded "
            "input (record an --autoplay run to replay the player's taps)");
    // missions is tested for presence, not value. When both flags are given the message names
    // --missions.
    if ((options.missions || options.autoplayRewarded) && !options.autoplay)
        return fail(std::string(options.missions ? "--missions" : "--autoplay-rewarded") +
                    " needs --autoplay (the autoplay player plays from the menu)");
    if ((options.missions || options.autoplayRewarded) && !options.scene.empty())
        return fail(std::string(options.missions ? "--missions" : "--autoplay-rewarded") +
                    " plays from the menu and cannot be combined with --scene (which plays "
                    "one mission alone); drop --scene");
    // Only an explicit --ads screen matches, since an unset optional equals no mode; with --ads
    // left out AdvertsModeFor already picks Watch for autoplay.
    if (options.autoplay && options.ads == engine::sdk::DesktopAdvertsMode::Screen)
        return fail(
            "--autoplay cannot sit through advert cards (--ads screen); use --ads watch, "
            "close, fail or off");
    if (!options.recordPath.empty() && !options.replayPath.empty())
        return fail(
            "--record and --replay cannot be combined: a replay plays a recording as it "
            "stands");
    if (!options.screenshotPath.empty() && !options.frames)
        return fail("--screenshot needs --frames N (the frame to capture)");
    return options;
}

}  // namespace app
