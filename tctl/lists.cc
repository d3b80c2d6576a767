// lists.cc: sets of states as singly linked lists of state numbers in
// ascending order. Every operation builds a new list and leaves its inputs as
// they are; a list is freed only by release, node by node.
#include "tctl.h"

long listNodesInUse = 0;

void append(stateNode*& first, stateNode*& last, int v)
{
    stateNode* node = new stateNode{v, nullptr};
    ++listNodesInUse;
    if (first == nullptr)
        first = node;
    else
        last->next = node;
    last = node;
}

void release(stateNode* list)
{
    while (list != nullptr) {
        stateNode* next = list->next;
        delete list;
        --listNodesInUse;
        list = next;
    }
}

// first node of B whose number is not below v, or null
static const stateNode* seek(const stateNode* B, int v)
{
    while (B != nullptr && B->stateIndex < v)
        B = B->next;
    return B;
}

bool isMember(const stateNode* Z, int v)
{
    const stateNode* z = seek(Z, v);
    return z != nullptr && z->stateIndex == v;
}

// intersect(A, B) = { a in A : a in B }
stateNode* intersect(const stateNode* A, const stateNode* B)
{
    stateNode* first = nullptr;
    stateNode* last = nullptr;
    for (; A != nullptr; A = A->next)
        if (isMember(B, A->stateIndex))
            append(first, last, A->stateIndex);
    return first;
}

// unite(A, B) = A union B, by one merge pass
stateNode* unite(const stateNode* A, const stateNode* B)
{
    stateNode* first = nullptr;
    stateNode* last = nullptr;
    while (A != nullptr && B != nullptr) {
        if (A->stateIndex < B->stateIndex) {
            append(first, last, A->stateIndex);
            A = A->next;
        } else if (A->stateIndex > B->stateIndex) {
            append(first, last, B->stateIndex);
            B = B->next;
        } else {
            append(first, last, A->stateIndex);
            A = A->next;
            B = B->next;
        }
    }
    for (; A != nullptr; A = A->next)
        append(first, last, A->stateIndex);
    for (; B != nullptr; B = B->next)
        append(first, last, B->stateIndex);
    return first;
}

// subtract(A, B) = { a in A : a not in B }
stateNode* subtract(const stateNode* A, const stateNode* B)
{
    stateNode* first = nullptr;
    stateNode* last = nullptr;
    for (; A != nullptr; A = A->next)
        if (!isMember(B, A->stateIndex))
            append(first, last, A->stateIndex);
    return first;
}

bool sameList(const stateNode* Z, const stateNode* Y)
{
    while (Z != nullptr && Y != nullptr && Z->stateIndex == Y->stateIndex) {
        Z = Z->next;
        Y = Y->next;
    }
    return Z == nullptr && Y == nullptr;
}

// copyList(A) = A, as a list of its own
stateNode* copyList(const stateNode* A)
{
    return unite(A, nullptr);
}

int listLength(const stateNode* A)
{
    int n = 0;
    for (; A != nullptr; A = A->next)
        ++n;
    return n;
}
