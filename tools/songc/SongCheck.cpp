// Song source and song list checks (see SongCheck.h).
#include "tools/songc/SongCheck.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <set>
#include <sstream>
#include <utility>

#include "songs/SongNotation.h"

namespace songc {

namespace {

// Most notes the game stores per line of a period; more would be dropped.
constexpr int kMaxNotesPerLine = 400;
// Most entries the game's catalogue holds.
constexpr int kMaxSongs = 300;

// Serialises the parsed tree again instead of trimming the source text, so the whitespace between
// values disappears while strings keep theirs and members keep their order.
std::string compactOf(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Only meaningful after a failed parse. The offset counts from the start of the text passed to the
// parser, not from the start of a line.
std::string parseErrorText(const rapidjson::Document& doc) {
    std::ostringstream out;
    out << "not valid JSON at offset " << doc.GetErrorOffset() << ": "
        << rapidjson::GetParseError_En(doc.GetParseError());
    return out.str();
}

// Splits a line of tokens at ",", skipping empty pieces as the game does.
std::vector<std::string> tokensOf(const std::string& line) {
    std::vector<std::string> tokens;
    size_t start = 0;
    // The bound is inclusive so that the last piece, which has no comma after it, goes through the
    // same code. Once that piece is handled, start becomes size + 1 and the loop ends.
    // "c1[K],,d1[L]," gives two tokens, and an empty line gives none.
    while (start <= line.size()) {
        size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            comma = line.size();
        }
        if (comma > start) {
            tokens.push_back(line.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return tokens;
}

// The problem with one token, or an empty text when it is sound.
std::string tokenProblem(const std::string& token, bool isMain) {
    // The check runs in two stages: a character scan settles the bracket shape, then the notation
    // parser's result is tested. The first problem found is returned, so a token yields one
    // message even when several things are wrong with it.
    int open = 0, close = 0;
    bool inBrackets = false;
    bool afterDuration = false;
    for (char c : token) {
        if (c == '[') {
            if (inBrackets) {
                return "'[' inside a duration";
            }
            ++open;
            inBrackets = true;
        } else if (c == ']') {
            if (!inBrackets) {
                return "']' without '['";
            }
            ++close;
            inBrackets = false;
            afterDuration = true;
        } else if (inBrackets) {
            // A unit count of 0 is how the lookup reports a character that is no duration letter.
            if (songs::unitsOfLetter(c) == 0) {
                return std::string("duration letter '") + c + "' is not one of G H I J K L M N O";
            }
        } else if (afterDuration && c != ')') {
            return "text after the duration";
        }
    }
    if (open == 0) {
        return "no duration in brackets";
    }
    if (inBrackets || open != close) {
        return "unclosed '['";
    }
    // "c1[K][L]" gets here: both pairs are closed properly, so only the count of 2 gives it away.
    if (open > 1) {
        return "more than one duration";
    }
    // Parsed only now that exactly one closed bracket pair is certain; what follows judges the
    // parser's values, not the raw text.
    songs::ParsedToken parsed = songs::parseToken(token);
    // Empty brackets, as in "c1[]", pass the scan because there is no letter to reject, so this
    // test is what stands against them.
    if (parsed.beats <= 0) {
        return "duration is 0 units";
    }
    if (parsed.names.empty()) {
        return "no key name";
    }
    for (const std::string& name : parsed.names) {
        if (name.empty()) {
            return "empty key name";
        }
        if (songs::findKeyIndex(name) < 0) {
            return "unknown key '" + name + "'";
        }
    }
    // Required of main tokens only; a second-line token with the same parsed length is accepted.
    if (isMain && parsed.length <= 0) {
        return "no key closed before the duration";
    }
    return {};
}

// Checks every token of one line and keeps going after a bad one, so a single run lists all faulty
// tokens. The prefix in where already ends with ": ", which is why the texts are joined to it
// directly.
void checkLine(const std::string& where, const std::string& line, bool isMain,
               std::vector<std::string>& errors, int* stored) {
    std::vector<std::string> tokens = tokensOf(line);
    for (const std::string& token : tokens) {
        std::string problem = tokenProblem(token, isMain);
        if (!problem.empty()) {
            std::string error = where;
            error += isMain ? "token '" : "second token '";
            error += token;
            error += "': ";
            error += problem;
            errors.push_back(std::move(error));
        }
    }
    // Counted after empty pieces are dropped, so stray commas do not use up the limit: 400 tokens
    // pass and 401 are an error.
    if ((int)tokens.size() > kMaxNotesPerLine) {
        errors.push_back(where + (isMain ? "main" : "second") + " has " +
                         std::to_string(tokens.size()) + " notes, more than " +
                         std::to_string(kMaxNotesPerLine));
    }
    // The count includes tokens that were reported as faulty, so a line of bad tokens is not also
    // reported as empty. Callers with no use for the count pass null.
    if (stored) {
        *stored = (int)tokens.size();
    }
}

// Adds to *mainNotes rather than setting it, so the caller must start it at 0. The two lines are
// checked independently, and a fault in one does not hide faults in the other.
void checkPeriod(const std::string& where, const rapidjson::Value& period,
                 std::vector<std::string>& errors, int* mainNotes) {
    if (!period.IsObject()) {
        errors.push_back(where + "is not an object");
        return;
    }
    auto main = period.FindMember("main");
    auto second = period.FindMember("second");
    if (main == period.MemberEnd() || !main->value.IsString()) {
        errors.push_back(where + "main is not a string");
    } else {
        int count = 0;
        checkLine(where, main->value.GetString(), true, errors, &count);
        // The main line needs at least one token, whereas an empty second line is accepted.
        if (count == 0) {
            errors.push_back(where + "no main note");
        }
        *mainNotes += count;
    }
    if (second == period.MemberEnd() || !second->value.IsString()) {
        errors.push_back(where + "second is not a string");
    } else {
        checkLine(where, second->value.GetString(), false, errors, nullptr);
    }
}

void checkChapter(const std::string& where, const rapidjson::Value& chapter,
                  std::vector<std::string>& errors, int* mainNotes) {
    if (!chapter.IsObject()) {
        errors.push_back(where + "is not an object");
        return;
    }
    auto bpm = chapter.FindMember("bpm");
    // IsInt refuses 120.0 as well as "120", since a number written with a fraction is parsed as a
    // double. baseBeats below is looser and takes either kind of number.
    if (bpm == chapter.MemberEnd() || !bpm->value.IsInt() || bpm->value.GetInt() <= 0) {
        errors.push_back(where + "bpm must be an integer above 0");
    }
    auto base = chapter.FindMember("baseBeats");
    if (base == chapter.MemberEnd() || !base->value.IsNumber() || base->value.GetDouble() <= 0) {
        errors.push_back(where + "baseBeats must be a number above 0");
    }
    auto periods = chapter.FindMember("periods");
    if (periods == chapter.MemberEnd() || !periods->value.IsArray() || periods->value.Empty()) {
        errors.push_back(where + "periods must be a non-empty array");
        // Wrong bpm or baseBeats let the check run on, but without an array there are no periods
        // to walk.
        return;
    }
    int index = 0;
    for (const rapidjson::Value& period : periods->value.GetArray()) {
        checkPeriod(where + "period " + std::to_string(++index) + ": ", period, errors, mainNotes);
    }
}

// True only for a member that exists and holds a whole number fitting an int; 3.0, true and "3"
// all fail. The object must be a JSON object. Callers use this as the guard before GetInt, which
// must not be called on another type.
bool isStrictInt(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt();
}

void checkEntry(const std::string& where, const rapidjson::Value& entry,
                std::vector<std::string>& errors) {
    for (const char* key : {"index", "id", "lock_type", "unlock_val"}) {
        if (!isStrictInt(entry, key)) {
            errors.push_back(where + "'" + key + "' must be an integer");
        }
    }
    // The type is tested again so that a missing or mistyped value gets just the message above,
    // and GetInt is reached only for an integer.
    if (isStrictInt(entry, "lock_type")) {
        int type = entry["lock_type"].GetInt();
        if (type < 0 || type > 3) {
            errors.push_back(where + "'lock_type' must be 0, 1, 2 or 3");
        }
    }
    if (isStrictInt(entry, "unlock_val") && entry["unlock_val"].GetInt() < 0) {
        errors.push_back(where + "'unlock_val' must not be negative");
    }
    auto name = entry.FindMember("name");
    if (name == entry.MemberEnd() || !name->value.IsString() ||
        name->value.GetStringLength() == 0) {
        errors.push_back(where + "'name' must be a song file name");
    }
    auto difficult = entry.FindMember("difficult");
    if (difficult == entry.MemberEnd() || !difficult->value.IsNumber() ||
        difficult->value.GetDouble() < 0) {
        errors.push_back(where + "'difficult' must be a number of 0 or more");
    }
    auto crowns = entry.FindMember("crowns");
    bool crownsOk =
        crowns != entry.MemberEnd() && crowns->value.IsArray() && crowns->value.Size() == 3;
    // Done in stages: array of three, then all integers, then the order. Each stage relies on the
    // one before, because indexing and GetInt need the right size and type.
    if (crownsOk) {
        for (const rapidjson::Value& v : crowns->value.GetArray()) {
            crownsOk &= v.IsInt();
        }
    }
    if (crownsOk) {
        const auto& c = crowns->value;
        // Strictly rising from 0 or more: 0, 10, 20 passes, while 10, 10, 20 fails.
        crownsOk =
            c[0].GetInt() >= 0 && c[0].GetInt() < c[1].GetInt() && c[1].GetInt() < c[2].GetInt();
    }
    if (!crownsOk) {
        errors.push_back(where + "'crowns' must be three rising integer scores");
    }
    for (const char* flag :
         {"battle_reward", "sign_reward", "new", "hot", "first_reward", "trial", "chart"}) {
        auto it = entry.FindMember(flag);
        // These flags are optional, so absence is fine, but 0 or 1 in place of false or true is an
        // error.
        if (it != entry.MemberEnd() && !it->value.IsBool()) {
            errors.push_back(where + "'" + flag + "' must be true or false");
        }
    }
    // Unlike the flags, every title is required and must not be empty.
    for (const std::string& title : titleMembers()) {
        auto it = entry.FindMember(title.c_str());
        if (it == entry.MemberEnd() || !it->value.IsString() || it->value.GetStringLength() == 0) {
            std::string error = where;
            error += "'";
            error += title;
            error += "' title is missing";
            errors.push_back(std::move(error));
        }
    }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A name added here becomes a required member of every list entry.
const std::vector<std::string>& titleMembers() {
    static const std::vector<std::string> members = {
        "nameEN", "nameCN", "nameTW", "nameFR", "nameIT", "nameDE", "nameES", "nameNL", "nameRU",
        "nameKR", "nameJP", "nameHU", "namePT", "nameAR", "nameNO", "namePL", "nameVN", "nameTH"};
    return members;
}

bool checkSongSource(const std::string& displayName, const std::string& text,
                     std::vector<std::string>& errors, SongSummary* summary) {
    // Errors are appended to whatever the caller has already collected. Comparing sizes at the end
    // makes the result speak for this call alone.
    size_t before = errors.size();
    rapidjson::Document doc;
    // Without recursion: a deeply nested file cannot overflow the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        errors.push_back(displayName + ": " + parseErrorText(doc));
        return false;
    }
    if (!doc.IsObject()) {
        errors.push_back(displayName + ": the root is not an object");
        return false;
    }
    // Both lookups go through the const view, so the iterators being compared have the same type.
    auto chapters = std::as_const(doc).FindMember("chapters");
    if (chapters == std::as_const(doc).MemberEnd() || !chapters->value.IsArray() ||
        chapters->value.Empty()) {
        errors.push_back(displayName + ": chapters must be a non-empty array");
        return false;
    }
    int mainNotes = 0;
    int index = 0;
    for (const rapidjson::Value& chapter : chapters->value.GetArray()) {
        checkChapter(displayName + ": chapter " + std::to_string(++index) + ": ", chapter, errors,
                     &mainNotes);
    }
    // Filled even when chapters had errors, but left untouched by the early returns above. The
    // return value therefore decides whether the summary may be used.
    if (summary) {
        summary->compactJson = compactOf(doc);
        summary->mainNotes = mainNotes;
        summary->chapters = index;
    }
    return errors.size() == before;
}

bool checkSongList(const std::string& displayName, const std::string& text,
                   std::vector<std::string>& errors, std::vector<ListEntry>* entries,
                   std::string* compact) {
    size_t before = errors.size();
    rapidjson::Document doc;
    // Without recursion: a deeply nested file cannot overflow the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        errors.push_back(displayName + ": " + parseErrorText(doc));
        return false;
    }
    // The order matters: HasMember needs an object, and the [] lookup needs the member to exist.
    if (!doc.IsObject() || !doc.HasMember("song_list") || !doc["song_list"].IsArray()) {
        errors.push_back(displayName + ": the root must be an object with a \"song_list\" array");
        return false;
    }
    const rapidjson::Value& list = doc["song_list"];
    // Too long a list is reported, yet its entries are still checked.
    if ((int)list.Size() > kMaxSongs) {
        errors.push_back(displayName + ": " + std::to_string(list.Size()) +
                         " songs, the game holds at most " + std::to_string(kMaxSongs));
    }
    std::set<int> ids, indices;
    std::set<std::string> names;
    int number = 0;
    int nonTrial = 0;
    for (const rapidjson::Value& entry : list.GetArray()) {
        std::string where = displayName + ": entry " + std::to_string(++number) + ": ";
        if (!entry.IsObject()) {
            errors.push_back(where + "is not an object");
            continue;
        }
        checkEntry(where, entry, errors);
        // insert().second is false when the value was already in the set, so the later of two
        // equal ids is the one reported. A missing or mistyped id was reported by checkEntry and
        // is skipped here.
        if (isStrictInt(entry, "id") && !ids.insert(entry["id"].GetInt()).second) {
            errors.push_back(where + "id " + std::to_string(entry["id"].GetInt()) +
                             " is used twice");
        }
        if (isStrictInt(entry, "index") && !indices.insert(entry["index"].GetInt()).second) {
            errors.push_back(where + "index " + std::to_string(entry["index"].GetInt()) +
                             " is used twice");
        }
        auto trial = entry.FindMember("trial");
        // Only a literal true makes a trial song; a missing or mistyped member counts as
        // non-trial.
        if (trial == entry.MemberEnd() || !trial->value.IsTrue()) {
            ++nonTrial;
        }
        auto name = entry.FindMember("name");
        if (name != entry.MemberEnd() && name->value.IsString()) {
            if (!names.insert(name->value.GetString()).second) {
                errors.push_back(where + "song file '" + name->value.GetString() +
                                 "' is listed twice");
            }
            // Entries are handed over even if other checks on them failed or the name is a repeat,
            // so the caller should rely on them only when the function returns true.
            if (entries && isStrictInt(entry, "id")) {
                entries->push_back({entry["id"].GetInt(), name->value.GetString()});
            }
        }
    }
    // An empty list passes, since the rule needs at least one entry to apply.
    if (number > 0 && nonTrial == 0) {
        errors.push_back(displayName + ": every song is a trial song");
    }
    if (compact) {
        *compact = compactOf(doc);
    }
    return errors.size() == before;
}

}  // namespace songc
