#pragma once
#include <cstdint>
#include <string>

namespace mf {

// Stand-in picture until the renderer and UI draw the real scenes: a gradient, a few coins
// and the game's name. Registers itself on the main loop's GL stages.
class PlaceholderScene {
public:
  void Install();
  void Uninstall();

private:
  void CreateGl();
  void Draw(int width, int height, float time);
  void DestroyGl();
  bool BakeTitle(const std::string& text);

  uint64_t _hooks[3] = {0, 0, 0};
  unsigned _program = 0;
  unsigned _vao = 0;
  unsigned _titleTexture = 0;
  int _titleWidth = 0;
  int _titleHeight = 0;
  int _locMode = -1, _locRect = -1, _locColor = -1, _locScreen = -1, _locTime = -1;
};

}  // namespace mf
