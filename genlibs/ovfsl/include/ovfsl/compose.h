// Composition of two weighted machines into an empty result machine: the
// left operand's output is the right operand's input.
#pragma once

#include <cstdint>

#include "ovfsl/fsm.h"

class aMessageHandler;

enum anFSMComposeAnnotationMode : std::uint32_t {
  noComposeAnnotation = 1,
  leftComposeAnnotation = 2,
  rightComposeAnnotation = 3,
  leftElseRightComposeAnnotation = 4,
  rightElseLeftComposeAnnotation = 5,
};

// Result must be empty (13501), mutable (13502) and support the operations
// composition uses (13503). Left and Right are only read.
void FSMCompose(aMessageHandler &Handler, anFSM &Result, anFSM &Left, anFSM &Right, std::uint32_t AnnotationMode,
                bool Debug = false);
