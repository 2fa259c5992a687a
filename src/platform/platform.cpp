#include "platform/platform.h"

namespace velka {

Platform& Pc() {
  static Platform* platform = new Platform();  // lives for the whole process
  return *platform;
}

}  // namespace velka
