#pragma once
// Small shared platform operations of the screens.
namespace game {

class CUtils {
public:
    CUtils() = delete;
    // Opens the game's store page (the build's address) through the platform's
    // safe address opener; false when the platform refused it.
    static bool OpenStore();
};

}  // namespace game
