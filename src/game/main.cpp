#include "game/app/App.h"
#include "game/levelplay/LevelPlayScene.h"
#include "game/scene/GameScene.h"

int main(int argc, char** argv) {
    Larkspur::Tanglewire::InstallGameScene();
    // With --level the game starts straight on that level's board.
    Larkspur::Tanglewire::InstallLevelPlay();
    return Larkspur::Tanglewire::RunApp(argc, argv);
}
