/*
 * Defines the one shared hand-off, which starts with blank fields.
 */
#include "quiz/ChapterCheckRequest.h"

ChapterCheckRequest ChapterCheckRequest::pending;
