// Checks of the readable song sources: a song file (chapters, periods, note
// tokens) and the song list (every entry's members, titles, crown scores,
// unique ids and indices). Every problem becomes one message that names the
// file and the place, e.g. "song/ode.json: chapter 2: period 3: token 'X9[L]':
// unknown key 'X9'". Chapters, periods and entries are counted from 1.
#pragma once

#include <string>
#include <vector>

namespace songc {

// What a checked song source holds, for the packaged output and the summary.
struct SongSummary {
    std::string compactJson;  // the source re-written without spaces
    int mainNotes = 0;        // stored main notes over all chapters
    int chapters = 0;
};

// One catalogue entry's facts the compiler needs after the check.
struct ListEntry {
    int id = 0;
    std::string name;  // song file name under "song/"
};

// Checks a song source; appends one message per problem to errors and
// returns true when there was none.
bool checkSongSource(const std::string& displayName, const std::string& text,
                     std::vector<std::string>& errors, SongSummary* summary);

// Checks a song list source; fills entries (in list order) and compact.
bool checkSongList(const std::string& displayName, const std::string& text,
                   std::vector<std::string>& errors, std::vector<ListEntry>* entries,
                   std::string* compact);

// The eighteen title members every entry carries.
const std::vector<std::string>& titleMembers();

}  // namespace songc
