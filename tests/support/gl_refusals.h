// Makes GL refuse what it is asked, as a lost context or want of memory would, for tests of how the game meets it.
#pragma once

namespace jorvel {

class Texture;

// While it lives, GL refuses to read pixels into memory, or to send pixels from it: a buffer bound in place of memory,
// too small for any picture, takes those calls, and GL records an error for each. Only in the context current as it is
// made, which is current as it goes.
class GlRefusal {
 public:
  enum class Of { Reads, Uploads };

  explicit GlRefusal(Of what);
  ~GlRefusal();
  GlRefusal(const GlRefusal&) = delete;
  GlRefusal& operator=(const GlRefusal&) = delete;

  // Makes GL record an error for a call that nobody asks about.
  static void LeaveAnErrorUnasked();
  // Has GL hold the picture in a form that it cannot draw into, as a driver that cannot draw into it would: every
  // framebuffer made for it is incomplete. Its size stays as it was.
  static void RefuseDrawingInto(const Texture& picture);

 private:
  unsigned mUse = 0;
  unsigned mBuffer = 0;
};

}  // namespace jorvel
