#pragma once
// Runs one word through a phonetic model machine the way the front end
// does (the word between boundaries, composed with the model, cheapest
// path) and reads the transcription off the path's output.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class anFSM;

// The machine of a machine file; null when the file cannot be read.
std::unique_ptr<anFSM> ReadItalianMachine(const std::string &Path);

// The output labels (epsilons left out) of the cheapest path of Labels
// composed with Model; Found is false when there is no path.
std::vector<std::uint16_t> CheapestOutput(anFSM &Model, const std::vector<std::uint16_t> &Labels, bool &Found);

// The transcription of Word (lexical letters); empty when the model has
// no path for it.
std::string PronounceItalianWord(anFSM &Model, const std::string &Word);
