   // Opens the screen and the window, then allocates, fills and attaches the contents of two list
   // views. The window needs the screen, and the lists need the window's gadgets, so the order is
   // fixed. A failed step sets its error in rval, calls ShutdownProgram() and leaves through
   // exitSetup.
   if (OpenDemoScreen() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_SCREEN;

      ShutdownProgram();

      goto exitSetup;
      }

   if (OpenDemoWindow() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_WINDOW;

      ShutdownProgram();

      goto exitSetup;
      }

   FilesLV3_lvm = Guarded_AllocLV( LV3_NUM_ELEMENTS, ELEMENT_SIZE );

   if ( !FilesLV3_lvm ) // == NULL
      {
      rval = ERROR_NO_FREE_STORE;

      ShutdownProgram();

      goto exitSetup;
      }
   else
      {
      int k = 0;

      SetupList( &FilesLVList, FilesLV3_lvm );

      for (k = 0; k < LV3_NUM_ELEMENTS; k++)
         {
         // Each string has a fixed slot of ELEMENT_SIZE bytes: with a size of 80, entry 2 starts
         // at byte 160.
         StringNCopy( &FilesLV3_lvm->lvm_NodeStrs[ k * ELEMENT_SIZE ],
                      LV_3Lbls[ k ], ELEMENT_SIZE
                    );
         }

      // The gadget is already on display, so it receives the list only after the list is set up
      // and its strings are copied.
      ModifyListView( DemoGadgets[ ID_FilesLV ], DemoWnd, &FilesLVList, NULL );
      }


   // If this allocation fails, the window is open and the first list is attached to it, so the
   // shutdown has to release both.
   More9_lvm = Guarded_AllocLV( LV9_NUM_ELEMENTS, ELEMENT_SIZE );

   if ( !More9_lvm ) // == NULL
      {
      rval = ERROR_NO_FREE_STORE;

      ShutdownProgram();

      goto exitSetup;
      }
   else
      {
      int k = 0;

      SetupList( &MoreList, More9_lvm );

      for (k = 0; k < LV9_NUM_ELEMENTS; k++)
         {
         StringNCopy( &More9_lvm->lvm_NodeStrs[ k * ELEMENT_SIZE ],
                      LV_9Lbls[ k ], ELEMENT_SIZE
                    );
         }

      ModifyListView( DemoGadgets[ ID_More ], DemoWnd, &MoreList, NULL );
      }

