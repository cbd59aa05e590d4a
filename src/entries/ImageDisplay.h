#pragma once
// First form: the floating picture over a chat. The chat entries replace it.
#include "core/MainView.h"

struct Node;

class ImageDisplay : public MainView {
public:
    explicit ImageDisplay(Node* node) : node(node) {}
    Node* node = nullptr;
};
