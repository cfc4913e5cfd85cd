// support/messag/prgsta.cpp: the program identification: the program's version record and, in
// the full form, the access time and system identification, as named texts in the buffer Wendix.
#include "support/messag/prgsta.h"

#include <string>

#include "support/auxlib/auxlib.h"
#include "wendix/model/values.h"

namespace quillane {
namespace {

std::string_view Trim(std::string_view s) { return s.substr(0, static_cast<std::size_t>(LENSTR(s))); }

// Puts the text (without trailing blanks) under the key; a good put removes the undefined mark.
void PutText(std::string_view key, std::string_view text) {
    AISELB();
    if (WdAiPutTxt(key, WdText(std::string(Trim(text)))) == 0) WdAiRemoveUndef(key);
}

// Puts the text, or marks the key undefined when the text is blank.
void PutOrUndefined(std::string_view key, std::string_view text) {
    if (LENSTR(text) == 0) {
        AISELB();
        WdAiSetUndef(key);
    } else {
        PutText(key, text);
    }
}

}  // namespace

void PRGSTA(VersionRoutine routine, bool short_form) {
    std::string name(20, ' '), description(255, ' '), version(20, ' '), update(20, ' '),
        remark(100, ' '), date(20, ' ');
    routine(name, description, version, update, remark, date);
    PutText("Module", name);
    PutOrUndefined("Subtitle", std::string_view(description).substr(0, 80));
    PutText("Version ID", version);
    PutText("Version Date", date);
    PutOrUndefined("Impl Update", update);
    if (short_form) return;
    const SystemIdentification id = GatherSystemIdentification();
    PutText("Access Time", id.access_time);
    PutText("Computer", id.processor);
    PutText("Oper System", id.os);
    PutText("Installation", id.installation);
    AISELB();
    if (WdAiPutInt("CPU Id", id.cpu_id) == 0) WdAiRemoveUndef("CPU Id");
    std::string user(20, ' ');
    USRNAM(user);
    PutText("User Name", user);
}

}  // namespace quillane
