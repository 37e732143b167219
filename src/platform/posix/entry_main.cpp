#include "platform/win_app.h"

// The words after the program's name go to the application, which reads its options from them.
int main(int argc, char** argv) {
  return AfxRunApplication(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
