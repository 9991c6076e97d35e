#pragma once
// Special-token stencils: after a match each one looks for its shape among the
// matched blocks (a straight run, or a horizontal and a vertical run that meet
// as a T or an L), queues the special token for it on the board and marks the
// blocks it used, so one block feeds at most one special token.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KL3Block;
class KL3MatchSet;
class KL3Well;

class KL3Stencil {
 public:
  static constexpr float kPlacementDelay = 0.01f;

  KL3Stencil(KL3Well* board, int32_t minLength, int32_t maxLength)
      : m_Board(board), m_MinLength(minLength), m_MaxLength(maxLength) {}
  KL3Stencil(const KL3Stencil&) = delete;
  KL3Stencil& operator=(const KL3Stencil&) = delete;

  virtual ~KL3Stencil() = default;
  // Whether the shape was found (and its blocks marked used).
  virtual bool Apply(KL3MatchSet& set) = 0;
  // How many blocks the shape stands for.
  virtual int32_t GetSize() const = 0;

  // The board's stencils in the order they are tried: five in a line, T, L, four in a line.
  static void MakeDefaultSet(KL3Well* board, std::vector<std::unique_ptr<KL3Stencil>>& out);
  // Clears the blocks' marks, then tries each stencil as often as the set has
  // blocks for its shape, moving on at its first miss.
  static void ApplyAll(const std::vector<std::unique_ptr<KL3Stencil>>& stencils, KL3MatchSet& set);

  KL3Well* m_Board;
  int32_t m_MinLength;
  int32_t m_MaxLength;
};

class KL3StencilLine : public KL3Stencil {
 public:
  struct Run {
    KL3Block* m_First = nullptr;
    KL3Block* m_Last = nullptr;
    bool IsValid() const { return m_First != nullptr; }
  };

  KL3StencilLine(KL3Well* board, int32_t length) : KL3Stencil(board, length, length) {}
  KL3StencilLine(KL3Well* board, int32_t minLength, int32_t maxLength) : KL3Stencil(board, minLength, maxLength) {}

  bool Apply(KL3MatchSet& set) override;
  int32_t GetSize() const override { return m_MaxLength; }

  // The first run of one colour, unmarked after its start, between the minimum
  // and the maximum length, in column order (horizontal) or row order (vertical).
  Run FindRun(KL3MatchSet& set, bool vertical) const;
  // Marks every board block on the run's line as used.
  void FlagUsed(const Run& run, bool vertical) const;
  // The first block on the run's line that took part in the player's swap.
  KL3Block* FindSwapped(const Run& run, bool vertical) const;
  // Queues the token on the swapped block's cell, else on a random cell of the run.
  void PlaceOnRun(const std::string& token, const Run& run, bool vertical) const;
  void Place(const std::string& token, int32_t x, int32_t y) const;
};

// A horizontal and a vertical run of one colour that meet: the colour bomb.
class KL3StencilCross : public KL3StencilLine {
 public:
  explicit KL3StencilCross(KL3Well* board) : KL3StencilLine(board, 3, 4) {}

  bool Apply(KL3MatchSet& set) override;
  int32_t GetSize() const override { return 5; }

 protected:
  // Whether the runs form the shape; d is the larger distance from the
  // vertical run's column to an end of the horizontal run.
  virtual bool IsShape(int32_t d, int32_t row, const Run& vertical) const = 0;
};

class KL3StencilTShape : public KL3StencilCross {
 public:
  using KL3StencilCross::KL3StencilCross;

 protected:
  bool IsShape(int32_t d, int32_t row, const Run& vertical) const override;
};

class KL3StencilLShape : public KL3StencilCross {
 public:
  using KL3StencilCross::KL3StencilCross;

 protected:
  bool IsShape(int32_t d, int32_t row, const Run& vertical) const override;
};
