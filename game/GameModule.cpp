// Anchor of the game library: the library always has at least this object.
namespace game {
int moduleAnchor = 0;
}
