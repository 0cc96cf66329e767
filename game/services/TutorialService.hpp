#pragma once
#include <string>

#include "game/services/NotConnected.hpp"

namespace mf {

// The per-level tutorial acts and the staged tutorial of the tutorial levels.
class TutorialService {
public:
  virtual ~TutorialService() = default;
  // A level's tutorial act by name: prepared when the level starts, launched with its field.
  virtual void InitAct(const std::string& act) = 0;
  virtual void LaunchAct(const std::string& act) = 0;
  // The staged tutorial; false when there is none.
  virtual bool InitStaged() = 0;
};

class NullTutorial : public TutorialService {
public:
  void InitAct(const std::string&) override { _note.Say(); }
  void LaunchAct(const std::string&) override { _note.Say(); }
  bool InitStaged() override {
    _note.Say();
    return false;
  }

private:
  NotConnected _note{"tutorial: not connected; tutorial levels play without their tutorial"};
};

}  // namespace mf
