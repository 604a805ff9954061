// The check that a program carries the split button's XML-resource handler.
#ifndef QGTEST_HANDLER_H
#define QGTEST_HANDLER_H

#include <gtest/gtest.h>

// Whether the class "SplitButtonXmlHandler" is known at run time: found by
// its name, a resource handler, and one that handles nodes of class
// "SplitButton". The programs never refer to the handler in code, so a test
// of what they link must not either: only the name is used here.
testing::AssertionResult SplitButtonHandlerRegistered();

#endif
