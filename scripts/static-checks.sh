#!/usr/bin/env bash
# Placeholder: filled in with the robustness checks.
exit 0
