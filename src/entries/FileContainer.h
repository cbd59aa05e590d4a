#pragma once
// First form: the file tile of a node (preview with an optional lock). The chat entries replace it.
#include "core/MainView.h"

struct Node;

class FileContainer : public MainView {
public:
    explicit FileContainer(Node* node) : node(node) {}
    Node* node = nullptr;
};
