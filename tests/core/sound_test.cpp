// When the page may make a sound: after any input of the player's, a screen reader's
// activation and a start kept while the game loaded included, so that the win is never silent.
#include "sound.h"

#include <gtest/gtest.h>

#include <vector>

namespace lemvaro::sound {
namespace {

TEST(SoundTest, AnyInputOfThePlayersWakesTheAudio) {
    struct {
        std::vector<Input> inputs;
        bool mayPlay;
        const char *what;
    } const cases[] = {
        {{}, false, "nothing done on the page yet"},
        {{Input::PointerOther}, false, "the pointer only moved over the board"},
        {{Input::Key}, true, "a letter key"},
        {{Input::PointerDown, Input::PointerOther, Input::Click}, true, "a mouse's press"},
        {{Input::Click}, true, "a screen reader's activation: a click with no pointer"},
        {{Input::StartKept, Input::Click},
         true,
         "start pressed while loading, the tiles pressed by a screen reader"},
        {{Input::Start}, true, "a press on start"},
    };
    for (const auto &c : cases) {
        Gate gate;
        for (const Input input : c.inputs)
            EXPECT_EQ(gate.input(input), input != Input::PointerOther) << c.what;
        EXPECT_EQ(gate.mayPlay(), c.mayPlay) << c.what;
    }
}

} // namespace
} // namespace lemvaro::sound
