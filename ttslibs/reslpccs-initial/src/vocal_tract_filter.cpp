#include <algorithm>
#include <cstring>
#include <type_traits>

#include "reslpccs/synthesizer.h"

using aFilter = aResLPCCatSynthesizer::aVTractFilter;

namespace {
// Two doubles, one per frame; every operation on it is the same IEEE
// operation on each lane.
typedef double aLanePair __attribute__((vector_size(16)));
typedef float aFloatPair __attribute__((vector_size(8)));
static_assert(aFilter::lanes == 2);

// The inventories' usual order gets loops the compiler unrolls.
constexpr size_t usualOrder = 16;

// One lane's recursion over Count samples; its outputs so far are every
// Stride-th double before State, the newest first.
template <class anOrder>
void Recur(const double* a, anOrder N, const int16_t* X, uint32_t Count, double* State, size_t Stride, float* Y) {
  for (uint32_t t = 0; t < Count; ++t) {
    const double* latest = State + (ptrdiff_t(t) - 1) * ptrdiff_t(Stride);  // s1, s2, ... backwards from here
    double sum = 0.0;
    for (size_t j = N; j-- > 0;) sum += a[j] * latest[-ptrdiff_t(j * Stride)];
    Y[t] = static_cast<float>(X[t] - sum);
    State[t * Stride] = Y[t];
  }
}

// Both lanes over their common length, from a cleared state: the same sums
// as Recur's, lane by lane.
template <class anOrder>
void RecurPair(const double* a, anOrder N, const int16_t* X0, const int16_t* X1, uint32_t Count, double* State,
               float* Y0, float* Y1) {
  // The newest outputs stay in a register: through memory, each sample's
  // wait for the one before would include a store and a load.
  aLanePair newest = {0.0, 0.0};
  for (uint32_t t = 0; t < Count; ++t) {
    const double* latest = State + 2 * (ptrdiff_t(t) - 1);
    aLanePair sum = {0.0, 0.0};
    for (size_t j = N; j-- > 1;) {
      aLanePair coefficient, output;
      std::memcpy(&coefficient, a + 2 * j, sizeof coefficient);
      std::memcpy(&output, latest - 2 * ptrdiff_t(j), sizeof output);
      sum += coefficient * output;
    }
    if (size_t(N) > 0) {
      aLanePair coefficient;
      std::memcpy(&coefficient, a, sizeof coefficient);
      sum += coefficient * newest;
    }
    const aLanePair x = {double(X0[t]), double(X1[t])};
    // Both lanes rounded to float and back at once, and the state stored
    // whole: the next sample loads it whole.
    const aFloatPair y = __builtin_convertvector(x - sum, aFloatPair);
    newest = __builtin_convertvector(y, aLanePair);
    std::memcpy(State + 2 * size_t(t), &newest, sizeof newest);
    Y0[t] = y[0];
    Y1[t] = y[1];
  }
}

template <class anOrder>
void RunPair(const double* a, anOrder N, const int16_t* const X[2], const uint32_t Count[2], double* State,
             float* const Y[2], double* Lane) {
  const uint32_t common = std::min(Count[0], Count[1]);
  RecurPair(a, N, X[0], X[1], common, State, Y[0], Y[1]);
  // The longer frame goes on alone, on its own lane of the state.
  const unsigned longer = Count[0] > common ? 0 : 1;
  if (Count[longer] == common) return;
  for (size_t j = 0; j < size_t(N); ++j) Lane[j] = a[2 * j + longer];
  Recur(Lane, N, X[longer] + common, Count[longer] - common, State + 2 * size_t(common) + longer, 2,
        Y[longer] + common);
}
}  // namespace

void aFilter::resize(uint16_t N) {
  orderField = N;
  outputField = std::make_unique_for_overwrite<float[]>(lanes * laneSpan());
  stateField = std::make_unique_for_overwrite<double[]>(laneSpan());
  pairStateField = std::make_unique_for_overwrite<double[]>(lanes * laneSpan());
  // The N outputs before the first stay 0 in both; every later one is
  // written before it is read.
  std::fill_n(stateField.get(), N, 0.0);
  std::fill_n(pairStateField.get(), lanes * size_t(N), 0.0);
  coefficientsField.assign(lanes * N + N, 0.0);
  pairInputField = std::make_unique_for_overwrite<int16_t[]>(lanes * size_t(frameSampleCapacity));
}

void aFilter::clear(const float* Coefficients) {
  countField = 0;
  std::copy(Coefficients, Coefficients + orderField, coefficientsField.begin());
}

void aFilter::run(const int16_t* X, uint32_t Count) {
  const double* a = coefficientsField.data();
  double* state = stateField.get() + orderField + countField;
  float* y = output() + countField;
  if (orderField == usualOrder)
    Recur(a, std::integral_constant<size_t, usualOrder>(), X, Count, state, 1, y);
  else
    Recur(a, size_t(orderField), X, Count, state, 1, y);
  countField += Count;
}

void aFilter::runPair(const aStretch& First, const aStretch& Second) {
  const aStretch* stretches[lanes] = {&First, &Second};
  const int16_t* inputs[lanes];
  uint32_t counts[lanes];
  float* outputs[lanes];
  // a1 .. aN of both lanes interleaved, then room for one lane alone.
  double* a = coefficientsField.data();
  for (unsigned l = 0; l < lanes; ++l) {
    const aStretch& s = *stretches[l];
    int16_t* input = pairInputField.get() + l * size_t(frameSampleCapacity);
    std::copy_n(s.leadIn, s.leadInCount, input);
    std::copy_n(s.main, s.mainCount, input + s.leadInCount);
    for (size_t j = 0; j < orderField; ++j) a[lanes * j + l] = s.coefficients[j];
    inputs[l] = input;
    counts[l] = s.count();
    outputs[l] = output(l);
  }
  double* state = pairStateField.get() + lanes * size_t(orderField);
  double* lane = a + lanes * size_t(orderField);
  if (orderField == usualOrder)
    RunPair(a, std::integral_constant<size_t, usualOrder>(), inputs, counts, state, outputs, lane);
  else
    RunPair(a, size_t(orderField), inputs, counts, state, outputs, lane);
  countField = 0;
}
