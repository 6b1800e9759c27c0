#pragma once

namespace platform {

// Bounds how deep one thing (a channel's raise, a response list) may run inside its own run:
// data can wire a response that sets it off again, which would recurse until the stack runs
// out. Past the limit the run is refused, and so is every nested run after it until the
// outermost one ends, since a wiring that sets it off twice per run would still take 2^limit
// runs.
class NestingLimit {
 public:
  static constexpr int kMaxDepth = 64;

  // One run, for as long as it lives.
  class Entry {
   public:
    explicit Entry(NestingLimit& limit) : limit_(limit) {
      if (limit_.refusing_ || limit_.depth_ >= kMaxDepth) {
        firstRefusal_ = !limit_.refusing_;
        limit_.refusing_ = true;
        return;
      }
      entered_ = true;
      ++limit_.depth_;
    }
    ~Entry() {
      if (entered_ && --limit_.depth_ == 0) limit_.refusing_ = false;
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    bool Entered() const { return entered_; }
    // The refusal that stopped a runaway; the later ones of the same runaway are not.
    bool FirstRefusal() const { return firstRefusal_; }

   private:
    NestingLimit& limit_;
    bool entered_ = false;
    bool firstRefusal_ = false;
  };

  // The outermost run, entered only when Depth() is 0. Nothing around it can have been
  // refused, so it only marks the depth, which keeps a run that is never nested (a channel's
  // common raise) down to two stores.
  class Outermost {
   public:
    explicit Outermost(NestingLimit& limit) : limit_(limit) { limit_.depth_ = 1; }
    ~Outermost() {
      limit_.depth_ = 0;
      limit_.refusing_ = false;
    }
    Outermost(const Outermost&) = delete;
    Outermost& operator=(const Outermost&) = delete;

   private:
    NestingLimit& limit_;
  };

  // Runs under way, the outermost included.
  int Depth() const { return depth_; }

 private:
  int depth_ = 0;
  bool refusing_ = false;
};

}  // namespace platform
