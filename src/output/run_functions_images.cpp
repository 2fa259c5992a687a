// The pause key that saves the screen as a picture.
#include "output/image_files.h"
#include "output/run_functions.h"

namespace velka {

void SaveScreenImage() { SaveScreenBmp(); }

}  // namespace velka
