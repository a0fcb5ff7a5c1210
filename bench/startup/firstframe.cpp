// firstframe: preloaded into a program (LD_PRELOAD), ends it at its first image sent to the X
// server, the first frame of its first window, so that a run under an instruction counter
// (bench/startup_instructions.sh) is exactly start to first frame. Qt's xcb backing store sends
// its frames with MIT-SHM's PutImage, or the core PutImage without shared memory.
#include <unistd.h>

namespace {
struct Cookie {
    unsigned int sequence;
};
[[noreturn]] void firstFrame() {
    _exit(0);
}
} // namespace

extern "C" {
Cookie xcb_shm_put_image(void *, ...) {
    firstFrame();
}
Cookie xcb_shm_put_image_checked(void *, ...) {
    firstFrame();
}
Cookie xcb_put_image(void *, ...) {
    firstFrame();
}
Cookie xcb_put_image_checked(void *, ...) {
    firstFrame();
}
}
