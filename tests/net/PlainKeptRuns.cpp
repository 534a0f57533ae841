#include "PlainKeptRuns.h"

const std::vector<KeptRun> kPlainKeptRuns = {
    {"a plain client started again connects while our server (black) holds a game: in the silence "
     "before our greeting neither side may move, and nothing says so",
     R"(
seed 200120
ours-serve black white whole
quiet kill-plain black
)"},
    {"a plain client started again connects after its white move: in the silence before our "
     "greeting its board is new, ours holds the move, and nothing says the boards may differ",
     R"(
seed 200082
ours-serve black black cut 3 ours-answered plain shut
flight 3 move plain G3-F4
flight 2 kill-plain white
)"},
    {"a plain client started again is cut before our greeting comes: it comes back in a game with "
     "its no-move package, our server takes it for the peer back, and both play black with nothing "
     "on the screen",
     R"(
seed 200141
ours-serve black white whole
quiet cut ours reset
flight 0 cut ours shut
flight 3 move plain C3-D4
flight 0 poll plain 1
flight 0 move-behind-new-game C3-B4
flight 3 plain-new-game-while-down plain shut
settle hand-shake plain-restarts black 0 plain-read plain reset
)"},
    {"as 200141, both white",
     R"(
seed 200372
ours-serve white white cut 2 plain-read ours shut
quiet kill-plain black
quiet cut plain reset
)"},
    {"a plain client started again is cut with our greeting come but unread: taken for the peer "
     "back, it plays white as our server does, and its first move is refused and the connection "
     "closed",
     R"(
seed 202052
ours-serve black white whole
settle nothing
quiet poll ours 2
quiet busy stall 110
settle swallow ours chat
flight 2 cut ours shut
flight 0 hand-shake ours-restarts white 1 ours-answered plain reset
quiet poll ours 3
flight 1 move ours A3-B4
flight 0 new-game plain
settle late-comeback ours shut 315
flight 3 poll ours 1
quiet cut plain reset
settle poll both 1
quiet new-game ours
settle move ours E3-D4
quiet poll both 1
flight 3 hand-shake plain-restarts white 0 ours-answered plain shut
settle move plain E3-F4
)"},
    {"the first client's hand-shake: our end is shut with the client's hello unread; our server "
     "reads it, sends the new game and colour into the dead connection and takes the comeback for "
     "the peer: the client, given no colour, plays white as ours does",
     R"(
seed 200067
ours-serve white black cut 1 plain-read ours shut
)"},
    {"as 200067, after both users started anew, behind our busy board",
     R"(
seed 200463
ours-serve white white whole
flight 2 busy board 335
quiet hand-shake anew white 1 plain-read ours shut
settle new-game plain
)"},
    {"a plain client started again reads our greeting and answers it, and its connection is shut "
     "before the hand-shake's new game and colour reach it: taken back as the peer, both play "
     "white",
     R"(
seed 200211
ours-serve white white cut 2 plain-read ours reset
flight 3 hand-shake plain-restarts black 1 plain-read plain shut
)"},
    {"as 200211 after a finished game, our end reset with the hello unread: the plain client plays "
     "white as ours, and its second move is refused as out of turn",
     R"(
seed 201544
ours-serve black black whole
quiet hand-shake ours-restarts white 2 ours-answered ours shut
quiet stranger
settle new-game ours
flight 2 move ours C3-D4
flight 2 nothing
flight 0 poll ours 2
settle move plain F6-E5
quiet move ours D4-F6
flight 2 move plain G7-E5
flight 3 swallow plain chat
flight 0 nothing
flight 3 plain-new-game-while-down ours shut
flight 0 poll plain 3
settle poll both 1
flight 0 stranger
flight 0 nothing
settle new-game plain
quiet poll plain 2
settle chat plain
settle play-on 82
flight 1 move
flight 2 hand-shake plain-restarts white 1 plain-read ours reset
quiet poll plain 2
settle play-on 79
)"},
    {"a plain server started again greets our client, and our client's connection is reset with "
     "the greeting unread: our client comes back with the colour it had, the plain server (its game "
     "on) greets no more, both play white, and the plain server's opening move is refused",
     R"(
seed 305579
plain-serves white whole
quiet cut ours shut
flight 2 hand-shake plain-restarts black 1 ours-answered ours reset
flight 0 poll plain 1
quiet move
quiet new-game plain
flight 2 hand-shake plain-restarts white 0 plain-read ours reset
quiet move plain A3-B4
)"},
};
