/*
 * Keeps the plain pairing's failed runs as data. Each KeptRun pairs a sentence on what went wrong
 * with that run's text: a "seed <n>" line, then one event per line, as the header describes. A
 * sentence that begins "as <seed>" describes its run through the kept run with that seed. Two
 * entries put the failure on the test itself rather than on either program.
 */
#include "PlainKeptRuns.h"

// Each raw literal starts and ends with a line break, so a run's text begins with an empty line.
// After the seed, the first line sets up the pair: either "ours-serve" with two colour words and
// then "whole" or a cut, or "plain-serves" with one colour and "whole". Every later line begins
// with quiet, settle or flight, and each flight here carries a digit from 0 to 3. A move can give
// squares such as C3-D4, give "-", or give nothing.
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
    {"a plain client started again: its hello on a greeted connection was cut, so it came back with "
     "that hello pending and answered the next greeting with another; our New Game's hello went "
     "between, the greeting's answer was taken for its answer, and the client's old move was "
     "played in the new game: the boards parted without a notice (200 events)",
     R"(
seed 220840
ours-serve white white whole
quiet poll both 2
flight 1 poll plain 3
settle swallow ours move A3-B4
quiet kill-ours close black once plain shut
quiet cut plain shut
flight 1 new-game plain
flight 1 poll both 1
quiet poll ours 1
flight 0 nothing
quiet poll plain 3
quiet cut plain shut
quiet kill-ours close black again ours reset
quiet kill-plain white
quiet nothing
flight 0 cut ours shut
quiet hand-shake ours-restarts white 0 ours-answered ours shut
flight 2 plain-new-game-while-down plain shut
flight 1 new-game plain
settle move ours C3-B4
settle late-comeback plain shut 256
flight 2 hand-shake anew white 1 ours-answered ours reset
flight 0 cut ours shut
quiet cut ours shut
quiet kill-ours close black once plain reset
flight 3 hand-shake anew black 3 ours-answered plain reset
quiet swallow plain chat
quiet cut plain shut
settle swallow plain move E3-D4
settle kill-plain black
quiet busy board 594
flight 1 move plain E3-D4
settle move
quiet late-comeback ours shut 59
flight 0 new-game ours
quiet stranger
settle move plain E3-D4
quiet nothing
flight 2 nothing
settle busy board 338
quiet cut ours shut
flight 3 new-game ours
quiet move plain G3-H4
quiet hand-shake ours-restarts white 3 ours-answered ours reset
flight 0 cut plain shut
settle cut ours reset
quiet swallow ours new-game
quiet swallow plain move -
quiet nothing
settle move ours A3-B4
settle move plain F6-E5
flight 2 cut ours reset
quiet poll ours 1
flight 2 cut ours shut
quiet cut plain shut
quiet play-on 79
flight 2 hand-shake ours-restarts black 2 plain-read plain reset
quiet hand-shake ours-restarts white 0 plain-read plain reset
quiet move ours G3-F4
quiet hand-shake ours-restarts black 0 plain-read plain shut
flight 3 move plain C3-D4
settle swallow ours new-game
quiet kill-plain white
quiet move
quiet nothing
quiet poll ours 1
quiet poll ours 1
flight 2 poll both 3
flight 1 nothing
settle move
flight 0 late-comeback ours reset 77
settle nothing
flight 1 kill-ours reset white again ours shut
flight 2 move ours E3-D4
quiet hand-shake ours-restarts white 0 plain-read ours shut
settle swallow ours move C3-D4
settle cut ours shut
flight 1 poll plain 3
settle move plain F6-E5
quiet cut ours shut
quiet poll both 3
settle move ours D4-F6
flight 0 move plain E7-G5
settle poll plain 2
quiet play-on 82
quiet cut ours reset
quiet cut plain shut
flight 1 plain-new-game-while-down ours shut
quiet hand-shake ours-restarts black 0 ours-answered plain shut
quiet poll plain 1
settle kill-ours close white once plain shut
quiet new-game plain
flight 2 move ours G3-H4
settle poll both 1
flight 0 nothing
flight 2 move plain B6-A5
flight 1 move ours A3-B4
quiet new-game ours
flight 3 poll plain 3
settle nothing
quiet cut plain shut
flight 0 kill-ours close black once plain shut
flight 0 busy stall 93
flight 3 new-game ours
settle cut ours reset
settle cut plain reset
settle poll ours 2
quiet chat ours
quiet poll ours 1
quiet move plain E3-D4
quiet new-game plain
settle move plain C3-D4
quiet move ours B6-C5
quiet new-game plain
settle move plain E3-D4
quiet hand-shake plain-restarts black 3 ours-answered ours shut
quiet poll plain 2
settle play-on 81
quiet kill-ours reset white again plain shut
settle busy board 210
flight 2 poll plain 2
flight 0 busy stall 336
settle poll ours 1
flight 1 move ours C3-D4
settle chat plain
quiet play-on 117
flight 3 new-game ours
quiet move ours E3-D4
settle poll both 1
quiet busy stall 61
quiet kill-ours close black once ours shut
flight 1 kill-plain white
quiet cut ours shut
flight 3 new-game ours
quiet hand-shake ours-restarts black 3 ours-answered ours reset
flight 3 close ours
quiet connect
quiet poll plain 3
settle move
quiet move-behind-new-game
flight 3 stranger
quiet play-on 89
quiet swallow plain chat
quiet swallow plain chat
quiet poll both 1
quiet cut ours reset
quiet move
flight 0 move
quiet poll ours 1
settle stranger
quiet kill-ours reset black once ours reset
quiet new-game ours
flight 0 kill-plain white
settle nothing
quiet cut plain reset
quiet nothing
flight 2 busy stall 230
quiet play-on 32
quiet play-on 126
quiet late-comeback plain shut 272
flight 2 cut plain reset
quiet move plain G3-F4
flight 1 poll both 1
settle chat plain
quiet late-comeback ours shut 159
flight 2 poll plain 3
flight 3 move plain G3-H4
quiet close ours
settle connect
flight 0 new-game plain
flight 2 nothing
flight 0 chat plain
settle chat ours
flight 3 late-comeback ours reset 176
settle poll both 2
quiet busy board 513
flight 3 move
flight 0 nothing
settle cut plain reset
settle move
quiet move
flight 2 busy stall 511
quiet nothing
settle move
settle swallow plain move
quiet plain-new-game-while-down plain shut
quiet cut plain shut
quiet cut ours reset
quiet swallow ours chat
quiet move
flight 3 poll both 2
quiet move
flight 3 hand-shake plain-restarts black 0 ours-answered plain shut
quiet busy board 238
quiet poll both 1
flight 2 play-on 83
quiet new-game ours
)"},
    {"the test's own fault: the client from another address dialled 127.0.0.1 while the server "
     "listened on the process's own address, and a settling point ran out of test time while the "
     "plain client's connect waited a real second for the system to send it again (200 events)",
     R"(
seed 416253
ours-serve white black whole
settle play-on 56
flight 2 move
flight 3 late-comeback ours reset 54
quiet cut plain reset
flight 3 late-comeback plain reset 175
settle move
quiet move
quiet nothing
settle cut plain shut
quiet poll ours 1
flight 2 move
flight 2 poll both 2
flight 1 new-game plain
quiet poll plain 2
quiet move ours E3-D4
flight 2 poll plain 2
settle poll plain 1
settle nothing
settle kill-plain black
flight 3 busy board 543
flight 1 hand-shake plain-restarts black 0 plain-read plain reset
quiet move
flight 2 chat plain
quiet plain-new-game-while-down plain reset
settle hand-shake anew black 1 plain-read ours reset
settle poll plain 2
quiet move ours E3-F4
quiet poll both 3
quiet move plain B6-C5
quiet cut plain reset
quiet move ours A3-B4
quiet cut plain reset
quiet poll ours 3
settle move plain C5-A3
flight 1 nothing
quiet move ours C3-D4
quiet move plain C7-B6
quiet poll both 1
quiet poll plain 3
flight 0 busy board 610
flight 1 hand-shake ours-restarts black 3 plain-read ours reset
flight 3 hand-shake ours-restarts white 0 plain-read ours reset
quiet hand-shake plain-restarts white 0 ours-answered ours shut
flight 3 move
settle move
quiet cut ours shut
flight 2 poll plain 2
settle kill-plain black
quiet move ours C3-D4
flight 2 move plain F6-G5
quiet cut ours reset
settle move ours E3-F4
quiet move-behind-new-game -
quiet hand-shake ours-restarts black 3 ours-answered plain shut
flight 3 busy board 495
quiet move plain E3-D4
quiet cut plain reset
quiet hand-shake anew black 3 ours-answered ours shut
quiet move plain G3-F4
flight 3 nothing
quiet move ours D6-E5
quiet swallow plain move F4-D6
quiet move
quiet new-game plain
quiet poll ours 1
flight 0 move plain G3-F4
quiet busy stall 159
quiet plain-new-game-while-down plain reset
flight 0 kill-plain white
flight 2 nothing
quiet cut plain reset
settle move plain E3-D4
settle move plain G3-H4
quiet poll plain 2
quiet new-game ours
settle cut plain reset
quiet cut ours shut
quiet chat ours
quiet move plain C3-B4
flight 0 move ours D6-C5
flight 1 nothing
flight 0 new-game plain
quiet poll both 1
settle hand-shake ours-restarts black 1 plain-read ours shut
flight 2 play-on 54
flight 2 cut plain shut
settle poll both 1
flight 1 move
flight 3 swallow ours move -
flight 1 chat plain
quiet poll plain 3
flight 1 plain-new-game-while-down ours reset
flight 2 poll both 1
flight 1 late-comeback ours shut 241
quiet hand-shake plain-restarts white 0 ours-answered ours reset
flight 2 nothing
quiet nothing
flight 1 nothing
flight 3 play-on 98
quiet move
flight 2 plain-new-game-while-down ours reset
quiet new-game ours
quiet move plain C3-D4
quiet cut ours shut
quiet move-behind-new-game
quiet swallow ours move D6-E5
settle move plain D2-C3
quiet hand-shake plain-restarts black 1 ours-answered ours shut
quiet new-game plain
settle move plain A3-B4
quiet poll both 1
quiet busy stall 348
flight 2 move ours D6-C5
flight 0 kill-ours reset black again ours shut
flight 3 new-game ours
settle poll both 1
quiet move plain C3-B4
settle move ours B6-C5
quiet new-game ours
flight 1 busy stall 634
quiet cut plain reset
quiet stranger
flight 1 move plain C3-D4
quiet kill-plain black
flight 2 cut plain reset
flight 0 stranger
quiet cut plain reset
flight 1 kill-plain black
quiet chat plain
quiet poll both 2
quiet poll plain 2
quiet poll ours 2
flight 2 hand-shake plain-restarts white 0 plain-read ours reset
quiet move-behind-new-game
flight 0 cut plain reset
settle poll ours 2
)"},
    {"the test's own fault: a quiet point was taken before our client had polled after its "
     "connection was reset underneath, so its game showed no notice yet",
     R"(
seed 201311
plain-serves white whole
quiet hand-shake anew black 2 ours-answered plain shut
quiet poll plain 3
flight 0 plain-new-game-while-down ours reset
flight 0 chat ours
quiet nothing
flight 1 move ours G3-H4
)"},
};
