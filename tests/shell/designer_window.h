// The designer run inside a test: `act` runs in its main window, then "Salir".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "page/page_store.h"
#include "shell/main_window.h"
#include "tests/support/run_program.h"

// A rectangle filled with `colour` (red unless told), black-bordered, in the next slot of the
// store.
inline PageObject& AddBox(int x, int y, int w, int h, int32_t colour = 0x0000FF) {
  ++objectCount;
  PageObject& o = pageObjects[objectCount];
  o = PageObject{};
  o.kind = kSquareOrCircle;
  o.x = x;
  o.y = y;
  o.width = w;
  o.height = h;
  o.backColor = colour;
  o.shapeType = 7001;
  o.lineWidth = 1;
  return o;
}

// A blue 40 x 30 square.
inline PageObject& AddShape(int x, int y) { return AddBox(x, y, 40, 30, 0xFF0000); }

inline void WithMainWindow(const std::function<void(ui::Window main)>& act,
                           std::vector<std::string> args = {},
                           const std::function<void()>& prepare = {}) {
  RunProgramWindow(kDesignerProgram, act, std::move(args), prepare);
}
