#pragma once
// The hub a test works with. The game never makes a hub by itself, so a test that needs one
// takes the one that exists (a stage fixture's) or makes it here. A hub made here belongs to the
// caller: a stage fixture roots it on its stage; a model test that only fills its slots leaves
// it for the next test of the program, as one hub serves a whole run of the game.
class App;

namespace testsupport {

App* hub();

} // namespace testsupport
