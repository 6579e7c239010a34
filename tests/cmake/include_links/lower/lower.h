/*
 * Declares lower() for sources that call it from elsewhere.
 */
#pragma once
int lower();
