#pragma once
// The tunable-value overrides. No remote parameter service exists here, so
// nothing is subscribed to and no override arrives on its own.

class KL3AppParameters {
 public:
  KL3AppParameters() = default;
  KL3AppParameters(const KL3AppParameters&) = delete;
  KL3AppParameters& operator=(const KL3AppParameters&) = delete;
};
