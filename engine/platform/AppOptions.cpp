/*
 * Binds the engine's command-line options to the fields of AppOptions. Register fills the table
 * before parsing, and the parse then writes the fields. Validate belongs after the parse, because
 * it compares options that may come in any order. ToLoopOptions copies the settings the loop
 * needs.
 */
#include "engine/platform/AppOptions.hpp"

#include <limits>

namespace mf {

void AppOptions::Register(CommandLine& line) {
  // The table holds references to these fields and lambdas holding this, so the object must stay
  // in place until parsing is done.
  line.Flag("--help", "print this help and exit", Help);
  line.Flag("--version", "print the version and exit", Version);
  line.String("--save-dir", "DIR", "keep the preference store in DIR (created if missing)", SaveDir);
  line.String("--content", "DIR", "read content from DIR instead of the bundled assets", ContentDir);
  line.Unsigned("--seed", "N", "seed the random generator (default: from the clock)", Seed);
  line.Add({"--window", "WxH", "window size in pixels (default 540x960)", CommandLine::Arity::Required, false,
            [this](auto v) { return CommandLine::ParseSize(*v, Width, Height); }});
  line.Flag("--fullscreen", "start in desktop fullscreen (F11 toggles)", Fullscreen);
  line.Flag("--headless", "no window, no GL, no audio device; fixed 1/60 s steps", Headless);
  // The minimum of 1 refuses 0 and negative counts, so on the command line running until quit is
  // chosen by leaving the option out.
  line.Int("--frames", "N", "stop after N frames (steps of 1/60 s, drawn or not)", Frames, 1,
           std::numeric_limits<int64_t>::max());
  line.Flag("--always-redraw", "draw every frame, also while nothing moves (to measure drawing)", AlwaysRedraw);
  line.Flag("--full-redraw", "redraw the whole frame every time, not only what changed (to compare)", FullRedraw);
  line.String("--screenshot", "FILE", "write the last frame as PNG to FILE", Screenshot);
  line.Flag("--stats", "print frame statistics as one JSON line on stdout at exit", Stats);
  line.Add({"--check-content", "DIR", "validate all content (default: the content folder), print ok, exit",
            CommandLine::Arity::Optional, false, [this](auto v) -> std::string {
              // An empty folder is refused because the empty string stored below already means
              // that the option came without DIR; nullopt means it was not given.
              if (v && v->empty()) return "needs a non-empty folder";
              CheckContent = v ? std::string(*v) : std::string();
              return "";
            }});
}

std::string AppOptions::Validate() const {
  if (Headless && !Screenshot.empty()) return "--screenshot needs a window; drop --headless";
  if (Headless && Fullscreen) return "--fullscreen needs a window; drop --headless";
  return "";
}

LoopOptions AppOptions::ToLoopOptions(const std::string& title) const {
  LoopOptions o;
  o.Title = title;
  o.Headless = Headless;
  o.Width = Width;
  o.Height = Height;
  o.Fullscreen = Fullscreen;
  o.MaxFrames = Frames;
  o.ScreenshotPath = Screenshot;
  o.AlwaysRedraw = AlwaysRedraw;
  o.FullRedraw = FullRedraw;
  return o;
}

}  // namespace mf
