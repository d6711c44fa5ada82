#pragma once
// The profile screen: rank, wins and losses per mode, and the nickname.
//
// The class lives in the namespace progression: glibc's <unistd.h> declares a function named
// profil, which would hide a global class of that name wherever that header is included.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace progression {

class profil : public engine::Component {
public:
    engine::Ref<engine::InputField> InputNickname;  // may be absent
    engine::Ref<engine::Text> nickNameAffiche, GradeActuel, PartiesJouees, Victoires, Defaites, VictoiresML, DefaitesML,
        VictoiresMO, DefaitesMO;
    engine::Ref<engine::Image> rankLevel;
    int coef = 0;

    void start() override;
    void setGrade();
    void ApplyNickName();
    void LeaderboardBtn();

    // "KW-" and the local time as seconds, minutes, hours, day, month and two-digit year.
    static std::string defaultNickname();

private:
    void fillStatistics();
    void showNickname();
};

}  // namespace progression
